#pragma once
// Draws a terrain's height field as the ground: its layers picture (dirt, sand, mud and rock
// in the red, green, blue and alpha channels, grass wherever they leave room) spread over
// the whole terrain, each layer in its own colour broken up by a fine detail pattern. Put it
// beside the terrain's collider. Scene data only: the desktop backend draws it.

#include "platform/render/Picture.hpp"
#include "platform/scene/Component.hpp"
#include "platform/terrain/TerrainData.hpp"

namespace canopy {

class TerrainSurface : public Component {
public:
    static void describe(TypeBuilder<TerrainSurface>& t);

    const AssetRef<TerrainData>& terrain() const { return terrain_; }
    const AssetRef<Picture>& layers() const { return layers_; }
    Color grass() const { return grass_; }
    Color dryGrass() const { return dryGrass_; }
    Color dirt() const { return dirt_; }
    Color sand() const { return sand_; }
    Color mud() const { return mud_; }
    Color rock() const { return rock_; }

private:
    AssetRef<TerrainData> terrain_;
    AssetRef<Picture> layers_;
    Color grass_{0.20f, 0.40f, 0.12f, 1};
    Color dryGrass_{0.40f, 0.46f, 0.18f, 1};
    Color dirt_{0.45f, 0.33f, 0.20f, 1};
    Color sand_{0.78f, 0.70f, 0.50f, 1};
    Color mud_{0.27f, 0.21f, 0.13f, 1};
    Color rock_{0.46f, 0.44f, 0.40f, 1};
};

} // namespace canopy

#pragma once
// The GPU side of TerrainSurface: the height field cut into chunks of 16 x 16 cells, each
// flat chunk two triangles of one shared mesh and each chunk with relief a grid of its own in
// two levels of detail (the coarser beyond 110 m), skirted so that neighbours of different
// detail leave no gaps; drawn with the blended ground layers, culled per chunk, and handed to
// the still shadow map as casters.

#include "app/desktop/Frustum.hpp"
#include "app/desktop/GlProgram.hpp"
#include "app/desktop/GpuMesh.hpp"
#include "app/desktop/PictureTextures.hpp"
#include "app/desktop/SceneAir.hpp"
#include "app/desktop/SceneItems.hpp"
#include "app/desktop/SceneView.hpp"
#include "platform/render/TerrainSurface.hpp"

#include <map>
#include <vector>

namespace canopy {

class ShadowMaps;

class TerrainDrawer {
public:
    explicit TerrainDrawer(PictureTextures& pictures);
    ~TerrainDrawer();
    TerrainDrawer(const TerrainDrawer&) = delete;
    TerrainDrawer& operator=(const TerrainDrawer&) = delete;

    /// Adds the terrain's relief to the still casters.
    void addCasters(const TerrainSurface& surface, SceneItems& items);
    /// Draws the terrain; returns the draw calls and adds the triangles.
    int draw(const TerrainSurface& surface, const SceneView& view, const SceneAir& air,
             const ShadowMaps& shadows, long long& triangles);

private:
    struct Chunk {
        GpuMesh fine, coarse;
        Vector3 centre;
        float radius = 0;
    };
    struct Built {
        AssetRef<TerrainData> data;
        std::vector<Chunk> relief;
        GpuMesh flat;
    };

    const Built& built(const AssetRef<TerrainData>& data);
    void setLayers(const TerrainSurface& surface);

    PictureTextures& pictures_;
    GlProgram program_;
    std::map<const TerrainData*, Built> built_;
};

} // namespace canopy

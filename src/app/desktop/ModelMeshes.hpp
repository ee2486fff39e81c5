#pragma once
// The GPU side of the models a scene draws: each Model's detail levels (its default scene,
// and a scene named "LOD1" drawn from afar) flattened into model space and merged into one
// mesh per way of drawing (opaque, blended or water; lit or glowing; culled or two-sided),
// uploaded
// once and kept while the renderer lives. Material colours are baked into the vertices.

#include "app/desktop/GpuMesh.hpp"
#include "platform/render/Model.hpp"

#include <map>
#include <memory>
#include <vector>

namespace canopy {

/// Which pass draws a part of a model, in the order the passes draw them.
enum class ModelPass { Opaque, Blended, Water };

struct ModelPart {
    GpuMesh mesh;
    ModelPass pass = ModelPass::Opaque;
    bool glow = false; // Its own colour, unlit.
    bool twoSided = false;
};

struct ModelLevel {
    std::vector<ModelPart> parts;
    int triangles = 0;
};

struct GpuModel {
    /// Level 0 is the full model; a model without a far level has only that one.
    std::vector<ModelLevel> levels;
    /// A sphere round the full model, in its own space.
    Vector3 centre;
    float radius = 0;
    /// The skin's joints a pose moves, for a character; 0 for a model that stands as made.
    int joints = 0;

    const ModelLevel& far() const { return levels.back(); }
};

class ModelMeshes {
public:
    ModelMeshes() = default;
    ~ModelMeshes();
    ModelMeshes(const ModelMeshes&) = delete;
    ModelMeshes& operator=(const ModelMeshes&) = delete;

    /// The uploaded model; one read in a runtime that does not draw has no meshes (null).
    const GpuModel* get(const AssetRef<Model>& model);
    /// Triangles and models uploaded so far, for the frame figures.
    int modelCount() const { return static_cast<int>(models_.size()); }

private:
    std::map<const Model*, std::pair<AssetRef<Model>, GpuModel>> models_;
};

} // namespace canopy

#pragma once
// The GPU side of Vegetation: the plants sorted once into cells of 32 m, and each frame the
// plants of the cells in view added to the frame's passes as instances of their species'
// models, thinned by rank with distance and drawn in their far detail level from afar.
// Small plants thin out and end sooner than trees: each species' distances scale with the
// size of its model. Trees and bushes cast into the still shadow map when it is drawn.

#include "app/desktop/ModelMeshes.hpp"
#include "app/desktop/SceneItems.hpp"
#include "app/desktop/SceneView.hpp"
#include "platform/render/Vegetation.hpp"

#include <map>
#include <vector>

namespace canopy {

class VegetationDrawer {
public:
    /// `white`: the plain texture the plants' own colours are drawn with.
    VegetationDrawer(ModelMeshes& models, GLuint white) : models_(models), white_(white) {}

    /// Adds the plants in view to the frame's passes; returns how many were added.
    int addVisible(const Vegetation& vegetation, const SceneView& view, SceneItems& items);
    /// Adds the larger plants within the square round `centre` to a shadow map's casters.
    void addCasters(const Vegetation& vegetation, Vector3 centre, float halfExtent,
                    std::vector<ShadowCaster>& casters);

private:
    struct Placed {
        Matrix4 pose;
        Vector3 centre;
        float radius;
        float rank;
        float phase;
        Color tint;
    };
    struct Cell {
        Vector3 centre;
        float radius = 0;
        std::vector<std::vector<Placed>> bySpecies;
    };
    struct Grid {
        AssetRef<VegetationData> data;
        std::vector<const GpuModel*> models;
        std::vector<Cell> cells;
    };
    /// How far a species is drawn and where it begins to thin.
    struct Reach {
        float thinFrom, far;
    };

    const Grid& grid(const Vegetation& vegetation);
    Reach reachOf(const Vegetation& vegetation, const GpuModel& model) const;
    void addPlant(const Placed& plant, const GpuModel& model, float depth, SceneItems& items);

    ModelMeshes& models_;
    GLuint white_;
    std::map<const VegetationData*, Grid> grids_;
};

} // namespace canopy

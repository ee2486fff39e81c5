/*
 * Sorts a planting into square cells once, then picks from those cells the plants to draw each
 * frame and the ones to cast shadows. Drawing rejects whole cells first, then species out of
 * reach, then single plants by distance, rank and frustum. Casting walks the same cells but tests
 * them against a square and does no thinning. Both hand out pointers to meshes held by the models,
 * so those must live until the items and casters have been used.
 */
#include "app/desktop/VegetationDrawer.hpp"

#include "app/desktop/Frustum.hpp"

#include <algorithm>
#include <cmath>

namespace canopy {

namespace {

constexpr float kCellSize = 32;
/// Bounding radius over distance below which a plant takes its far level.
constexpr float kFarBelow = 0.12f;
/// How far, in its own radii, a plant is drawn at most, and what is kept at the far end.
constexpr float kRadiiDrawn = 36;
constexpr float kFarShare = 0.25f;
/// Plants smaller than this do not cast shadows.
constexpr float kCasterRadius = 0.9f;

// Rounds down rather than towards zero: -5 falls in cell -1, whose centre is -16. A plain cast
// would put it in cell 0 together with +5.
int cellIndex(float v) {
    return static_cast<int>(std::floor(v / kCellSize));
}

} // namespace

const VegetationDrawer::Grid& VegetationDrawer::grid(const Vegetation& vegetation) {
    // Kept by planting, which the asset library keeps too: a scene loaded again finds it.
    std::vector<const GpuModel*> models;
    for (const AssetRef<Model>& m : vegetation.species()) {
        // Species without a model keep their null entry, so that a plant's species number still
        // finds its own place in the list.
        models.push_back(models_.get(m));
    }
    const VegetationData* key = vegetation.planting().get();
    // The planting alone is not enough: if a species now gives another model, the stored radii and
    // poses are out of date and the grid is built again.
    if (const auto it = grids_.find(key); it != grids_.end() && it->second.models == models) {
        return it->second;
    }
    Grid g{.data = vegetation.planting(), .models = models, .cells = {}};
    std::map<std::pair<int, int>, std::size_t> cellOf;
    for (const Plant& p : vegetation.planting()->plants()) {
        const GpuModel* model = g.models[p.species];
        if (!model) {
            continue;
        }
        const auto key = std::pair{cellIndex(p.position.x), cellIndex(p.position.z)};
        // A new cell gets the next free index. Plants without a model were skipped above, so no
        // cell starts out empty.
        auto [it, added] = cellOf.try_emplace(key, g.cells.size());
        if (added) {
            Cell& c = g.cells.emplace_back();
            // The height is that of the first plant to land in the cell; later plants widen the
            // radius by how far they stand above or below it.
            c.centre = {(static_cast<float>(key.first) + 0.5f) * kCellSize, p.position.y,
                        (static_cast<float>(key.second) + 0.5f) * kCellSize};
            c.bySpecies.resize(g.models.size());
        }
        Cell& cell = g.cells[it->second];
        const Matrix4 pose = Matrix4::pose(p.position, Quaternion::euler(0, p.yawDegrees, 0),
                                           Vector3::one() * p.scale);
        const float radius = model->radius * p.scale;
        // Brightness from 0.86 to just under 1.1, taken from the rank so that a plant keeps it
        // whenever the grid is rebuilt. Rank 0.5 gives 3.565, of which 0.565 is kept, so about
        // 0.996.
        const float shade = 0.86f + 0.24f * std::fmod(p.rank * 7.13f, 1.0f);
        cell.bySpecies[p.species].push_back({.pose = pose,
                                             .centre = pose.transformPoint(model->centre),
                                             .radius = radius,
                                             .rank = p.rank,
                                             .phase = p.rank * 40,
                                             .tint = {shade, shade, shade, 1}});
        cell.radius = std::max(cell.radius,
                               kCellSize * 0.71f + radius + std::abs(p.position.y - cell.centre.y));
    }
    // Outside the loop, key is the planting again. An outdated entry must go first, because
    // emplace leaves an existing one as it is.
    grids_.erase(key);
    return grids_.emplace(key, std::move(g)).first->second;
}

// Uses the model's radius without the plant's scale, so one reach serves a whole species. A radius
// of 1 is drawn to 36 at most and thins from 14.4 or nearer. Keeping thinFrom at or below 0.4 of
// far also keeps the division in addVisible from being by zero while far is positive.
VegetationDrawer::Reach VegetationDrawer::reachOf(const Vegetation& vegetation,
                                                  const GpuModel& model) const {
    const float far = std::min(vegetation.farDistance(), model.radius * kRadiiDrawn);
    return {.thinFrom = std::min(vegetation.thinFrom(), far * 0.4f), .far = far};
}

void VegetationDrawer::addPlant(const Placed& plant, const GpuModel& model, float depth,
                                SceneItems& items) {
    // A plant of radius 1.2 changes level at a depth of 10. Depth runs along the view direction,
    // so a plant whose centre is behind the eye has a negative one and takes the first level.
    const ModelLevel& level = plant.radius < depth * kFarBelow ? model.far() : model.levels.front();
    for (const ModelPart& part : level.parts) {
        std::vector<DrawItem>& pass = part.pass == ModelPass::Opaque ? items.opaque : items.blended;
        pass.push_back({.mesh = &part.mesh,
                        .model = plant.pose,
                        .color = plant.tint,
                        .texture = white_,
                        .glow = part.glow,
                        .twoSided = part.twoSided,
                        .swayPhase = plant.phase,
                        .depth = depth,
                        .centre = plant.centre,
                        .radius = plant.radius});
    }
}

int VegetationDrawer::addVisible(const Vegetation& vegetation, const SceneView& view,
                                 SceneItems& items) {
    const Grid& g = grid(vegetation);
    const Frustum frustum = Frustum::of(view.viewProjection);
    int added = 0;
    for (const Cell& cell : g.cells) {
        // Distance to the cell's near side; it is negative when the eye is inside the cell's
        // sphere.
        const float cellDistance = distance(cell.centre, view.eye) - cell.radius;
        if (cellDistance > vegetation.farDistance() || !frustum.sees(cell.centre, cell.radius)) {
            continue;
        }
        for (std::size_t s = 0; s < g.models.size(); ++s) {
            const GpuModel* model = g.models[s];
            if (!model || cell.bySpecies[s].empty()) {
                continue;
            }
            const Reach reach = reachOf(vegetation, *model);
            if (cellDistance > reach.far) {
                continue;
            }
            for (const Placed& plant : cell.bySpecies[s]) {
                const float d = distance(plant.centre, view.eye);
                // With thinning from 40 to 100, a plant at 70 has t = 0.5 and stays if its rank is
                // at most 1 - 0.5 * 0.75 = 0.625. Ranks are fixed, so the same plants drop out
                // each time at the same distance. The clamp holds t at 1 past the end, hence the
                // separate test against far.
                const float t =
                    std::clamp((d - reach.thinFrom) / (reach.far - reach.thinFrom), 0.0f, 1.0f);
                if (d > reach.far || plant.rank > 1 - t * (1 - kFarShare) ||
                    !frustum.sees(plant.centre, plant.radius)) {
                    continue;
                }
                addPlant(plant, *model, dot(plant.centre - view.eye, view.forward), items);
                ++added;
            }
        }
    }
    return added;
}

void VegetationDrawer::addCasters(const Vegetation& vegetation, Vector3 centre, float halfExtent,
                                  std::vector<ShadowCaster>& casters) {
    const Grid& g = grid(vegetation);
    for (const Cell& cell : g.cells) {
        // Whole cells are taken, so plants somewhat outside the square may be added too.
        if (std::abs(cell.centre.x - centre.x) > halfExtent + cell.radius ||
            std::abs(cell.centre.z - centre.z) > halfExtent + cell.radius) {
            continue;
        }
        for (std::size_t s = 0; s < g.models.size(); ++s) {
            const GpuModel* model = g.models[s];
            // Goes by the model's own radius: a small species does not cast even where a plant is
            // scaled up.
            if (!model || model->radius < kCasterRadius) {
                continue;
            }
            for (const Placed& plant : cell.bySpecies[s]) {
                for (const ModelPart& part : model->far().parts) {
                    // Blended and glowing parts throw no shadow.
                    if (part.pass == ModelPass::Opaque && !part.glow) {
                        casters.push_back({.mesh = &part.mesh,
                                           .model = plant.pose,
                                           .centre = plant.centre,
                                           .radius = plant.radius});
                    }
                }
            }
        }
    }
}

} // namespace canopy

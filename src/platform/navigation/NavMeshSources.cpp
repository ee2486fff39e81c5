/*
 * Collects the scene's colliders into one shared vertex list with separate index lists for
 * walkable and obstacle triangles. gather visits obstacles before surfaces and passes both the
 * same set of taken colliders, so a collider under both markers is carved and not walked on. Along
 * the way it records the box around each obstacle's triangles, which tells a later tile bake where
 * that obstacle stood. areaOf works out the same kind of box for a single obstacle, using a
 * throwaway geometry.
 */
#include "platform/navigation/NavMeshSources.hpp"

#include "platform/navigation/NavMeshObstacle.hpp"
#include "platform/navigation/NavMeshSurface.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/scene/Runtime.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace canopy {
namespace {

constexpr float kHuge = 1e30f;

/// Appends a collider's triangles, checked: the collider's own numbering is not trusted.
void appendCollider(const Collider& collider, NavMeshGeometry& g, std::vector<int>& indices) {
    std::vector<Vector3> vertices;
    std::vector<int> local;
    collider.appendWorldTriangles(vertices, local);
    // Taken before the vertices are added: it shifts the collider's own numbering into the shared
    // list. With 100 vertices already there, local triangle 0, 1, 2 becomes 100, 101, 102.
    const int base = static_cast<int>(g.vertices.size());
    const int count = static_cast<int>(vertices.size());
    for (const Vector3& v : vertices) {
        // A vertex that is not finite is replaced, not skipped, because dropping it would shift
        // the number of each vertex after it.
        g.vertices.push_back(
            std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) ? v : Vector3());
    }
    // Takes whole triples only: of 7 indices the first 6 make two triangles and the last is left
    // out.
    for (std::size_t t = 0; t + 2 < local.size(); t += 3) {
        const int a = local[t], b = local[t + 1], c = local[t + 2];
        if (a >= 0 && b >= 0 && c >= 0 && a < count && b < count && c < count) {
            indices.insert(indices.end(), {base + a, base + b, base + c});
        }
    }
}

bool counts(const Collider& c) {
    return c.isActiveAndEnabled() && !c.isTrigger();
}

std::vector<Collider*> collidersOf(const NavMeshObstacle& o) {
    return o.includeChildren ? o.object().getComponentsInChildren<Collider>()
                             : o.object().getComponents<Collider>();
}

/// Grows `area` by the triangles appended from `first` on; false when there were none.
bool growBounds(const NavMeshGeometry& g, const std::vector<int>& indices, std::size_t first,
                NavMeshArea& area) {
    for (std::size_t i = first; i < indices.size(); ++i) {
        const Vector3 v = g.vertices[static_cast<std::size_t>(indices[i])];
        area.min = {std::min(area.min.x, v.x), std::min(area.min.y, v.y),
                    std::min(area.min.z, v.z)};
        area.max = {std::max(area.max.x, v.x), std::max(area.max.y, v.y),
                    std::max(area.max.z, v.z)};
    }
    // Callers pass the list's size from before the append, so equal sizes mean that the collider
    // added no triangle and the box did not change.
    return first < indices.size();
}

/// An empty box, ready to grow.
NavMeshArea nothing() {
    // Min lies above max, so the first vertex replaces both: after (2, 0, 5) alone, both corners
    // are (2, 0, 5). Until then the box is inside out and must not be used, which is why callers
    // keep `any` beside it.
    return {{kHuge, kHuge, kHuge}, {-kHuge, -kHuge, -kHuge}};
}

void gatherObstacles(const Runtime& runtime, NavMeshGeometry& g,
                     std::unordered_set<const Collider*>& taken,
                     NavMeshSources::CarvedAreas& carved) {
    for (const NavMeshObstacle* o : runtime.findComponents<NavMeshObstacle>()) {
        if (!o->isActiveAndEnabled()) {
            continue;
        }
        NavMeshArea area = nothing();
        bool any = false;
        for (const Collider* c : collidersOf(*o)) {
            // insert reports true only the first time a collider is seen. With nested obstacles,
            // the one visited first gets the shared collider and its box.
            if (counts(*c) && taken.insert(c).second) {
                const std::size_t first = g.obstacleIndices.size();
                // Marks where this collider's indices begin; they run up to the next start, or to
                // the end of the list for the last one.
                g.obstacleStarts.push_back(static_cast<int>(first));
                appendCollider(*c, g, g.obstacleIndices);
                // growBounds stands left of `||` so that it runs for each collider; the other way
                // round, the box would stop growing after the first success.
                any = growBounds(g, g.obstacleIndices, first, area) || any;
            }
        }
        if (any) {
            carved[o] = area;
        }
    }
}

void gatherSurfaces(const Runtime& runtime, NavMeshGeometry& g,
                    std::unordered_set<const Collider*>& taken) {
    for (const NavMeshSurface* s : runtime.findComponents<NavMeshSurface>()) {
        if (!s->isActiveAndEnabled()) {
            continue;
        }
        const auto colliders = s->includeChildren ? s->object().getComponentsInChildren<Collider>()
                                                  : s->object().getComponents<Collider>();
        for (const Collider* c : colliders) {
            if (counts(*c) && taken.insert(c).second) {
                const int first = static_cast<int>(g.walkableIndices.size());
                appendCollider(*c, g, g.walkableIndices);
                if (c->shape().kind != ColliderShape::Kind::Mesh) {
                    // A closed convex shape: solid inside, walkable only on top.
                    g.solidRanges.insert(g.solidRanges.end(),
                                         {first, static_cast<int>(g.walkableIndices.size())});
                }
            }
        }
    }
}

} // namespace

NavMeshGeometry NavMeshSources::gather(const Runtime& runtime, CarvedAreas& carved) {
    NavMeshGeometry g;
    std::unordered_set<const Collider*> taken;
    carved.clear();
    gatherObstacles(runtime, g, taken, carved);
    gatherSurfaces(runtime, g, taken);
    return g;
}

std::optional<NavMeshArea> NavMeshSources::areaOf(const NavMeshObstacle& obstacle) {
    NavMeshGeometry g;
    NavMeshArea area = nothing();
    bool any = false;
    for (const Collider* c : collidersOf(obstacle)) {
        if (counts(*c)) {
            const std::size_t first = g.obstacleIndices.size();
            appendCollider(*c, g, g.obstacleIndices);
            any = growBounds(g, g.obstacleIndices, first, area) || any;
        }
    }
    return any ? std::optional<NavMeshArea>(area) : std::nullopt;
}

} // namespace canopy

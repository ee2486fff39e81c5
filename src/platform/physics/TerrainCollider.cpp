/*
 * Builds a triangle mesh from a square grid of heights once, in onCreate, and hands it to
 * MeshCollider through setMesh, so later work runs on that stored mesh rather than on the terrain.
 * The terrain and the leaveFlat choice must therefore be set before onCreate runs.
 * appendWorldTriangles is separate: it takes the base class's world-space triangles and passes on
 * those near the object.
 */
#include "platform/physics/TerrainCollider.hpp"

#include "platform/data/AssetTraits.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/SceneObject.hpp"

#include <cmath>

namespace canopy {

void TerrainCollider::describe(TypeBuilder<TerrainCollider>& t) {
    using T = TerrainCollider;
    t.derivesFrom<MeshCollider>()
        .field("terrain", &T::terrain_)
        .field("leaveFlat", &T::leaveFlat_)
        .field("walkableWithin", &T::walkableWithin_)
        .check([](const T& c) -> std::string {
            return c.terrain_ ? "" : "TerrainCollider.terrain names no terrain";
        });
}

namespace {
const TypeRegistration<TerrainCollider> registration("TerrainCollider");
} // namespace

void TerrainCollider::onCreate() {
    if (!terrain_) {
        return; // Made in code without its terrain: no ground (the loader refuses it in files).
    }
    const HeightField& field = terrain_->heights();
    const int n = field.samples;
    std::vector<Vector3> vertices;
    vertices.reserve(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            vertices.push_back({field.origin.x + field.spacing * static_cast<float>(i),
                                field.at(i, j),
                                field.origin.y + field.spacing * static_cast<float>(j)});
        }
    }
    std::vector<int> triangles;
    // A row of n samples makes n - 1 cells: 3 samples a side give 4 cells and 8 triangles, while 0
    // or 1 give none.
    for (int j = 0; j + 1 < n; ++j) {
        for (int i = 0; i + 1 < n; ++i) {
            // Vertices lie row by row, n to a row: with n = 4, cell i = 1, j = 2 has a = 9, b =
            // 10, c = 14, d = 13.
            const int a = j * n + i, b = a + 1, c = a + n + 1, d = a + n;
            // The test is exact and needs all four corners, so a cell with one raised corner stays
            // and slopes still reach down to the flat part.
            if (leaveFlat_ && field.at(i, j) == 0 && field.at(i + 1, j) == 0 &&
                field.at(i + 1, j + 1) == 0 && field.at(i, j + 1) == 0) {
                continue;
            }
            // a (x0, z0), b (x1, z0), c (x1, z1), d (x0, z1): both triangles face up.
            triangles.insert(triangles.end(), {a, d, c, a, c, b});
        }
    }
    setMesh(std::move(vertices), std::move(triangles));
}

void TerrainCollider::appendWorldTriangles(std::vector<Vector3>& vertices,
                                           std::vector<int>& indices) const {
    std::vector<Vector3> all;
    std::vector<int> every;
    MeshCollider::appendWorldTriangles(all, every);
    const Vector3 o = object().transform().position();
    const auto within = [&](int i) {
        const Vector3& v = all[static_cast<std::size_t>(i)];
        return std::abs(v.x - o.x) <= walkableWithin_.x && std::abs(v.z - o.z) <= walkableWithin_.y;
    };
    // Only the vertices of the triangles kept: the bake's bounds come from every vertex.
    std::vector<int> renumbered(all.size(), -1);
    for (std::size_t t = 0; t + 2 < every.size(); t += 3) {
        // One corner outside drops the whole triangle; nothing is clipped at the limit.
        if (!within(every[t]) || !within(every[t + 1]) || !within(every[t + 2])) {
            continue;
        }
        for (std::size_t k = t; k < t + 3; ++k) {
            int& n = renumbered[static_cast<std::size_t>(every[k])];
            if (n < 0) {
                // Numbering continues from what the caller's list already holds: after 10
                // vertices, the first one kept here becomes 10.
                n = static_cast<int>(vertices.size());
                vertices.push_back(all[static_cast<std::size_t>(every[k])]);
            }
            indices.push_back(n);
        }
    }
}

} // namespace canopy

#pragma once
// The navigation service's Detour side: the baked tiles loaded into a Detour mesh, the query
// that finds polygons and paths on it, and the crowd that moves the agents. Only the
// navigation service includes this header; Detour stays in src/platform/navigation/.

#include "platform/math/Vector3.hpp"
#include "platform/navigation/NavMeshBuilder.hpp"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <optional>
#include <vector>

namespace canopy {

enum class NavPathStatus;

namespace platform {

inline Vector3 fromDetour(const float* v) {
    return {v[0], v[1], v[2]};
}
inline void toDetour(Vector3 v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

struct DetourMesh {
    struct MeshFree {
        void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
    };
    struct QueryFree {
        void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
    };
    struct CrowdFree {
        void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
    };

    /// The polygon nearest `point` within the box of half size `half`, and the point on it.
    dtPolyRef nearest(Vector3 point, const float* half, Vector3& onMesh) const;
    /// Takes the baked tiles into a fresh mesh and query, with search extents for agents of
    /// the settings' size; false when Detour refuses them (the caller drops the mesh).
    bool load(NavMeshTiles& baked, const NavMeshBakeSettings& settings);
    /// Swaps re-baked tiles into the mesh in place of those on their cells (a tile without
    /// data only goes); false when Detour refuses one. The crowd must be gone first.
    bool replaceTiles(std::vector<NavMeshTile>& rebaked);
    /// Drops the crowd, the query, the mesh and its tiles.
    void clear();
    /// A new crowd for `capacity` agents up to `maxRadius` wide; false when Detour refuses.
    bool rebuildCrowd(int capacity, float maxRadius);

    /// The point of the mesh nearest `point` within `maxDistance`.
    std::optional<Vector3> samplePosition(Vector3 point, float maxDistance) const;
    /// The corners of the shortest path from `from` to `to`, both ends included.
    NavPathStatus findPath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) const;
    /// The length left along the corridor of the crowd's agent `index`.
    float corridorLength(int index) const;

    // Declared in the order they depend on each other; freed in reverse.
    NavMeshTiles tiles; // Detour links into these buffers in place.
    std::unique_ptr<dtNavMesh, MeshFree> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryFree> query;
    std::unique_ptr<dtCrowd, CrowdFree> crowd;
    dtQueryFilter filter;
    int crowdCapacity = 0;
    float crowdRadius = 0;
    int polygons = 0;

    float extents[3] = {2, 4, 2};
};

} // namespace platform
} // namespace canopy

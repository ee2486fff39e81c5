/*
 * Turns baked tile buffers into a live Detour mesh and answers position, path and
 * remaining-distance questions on it. The mesh reads the buffers kept in `tiles`, and the query
 * and crowd work on the mesh, so load has to succeed before a search or rebuildCrowd, and
 * corridorLength needs a crowd. Position and path searches first snap their points to a polygon
 * through nearest, where reference 0 means none was found.
 */
#include "platform/navigation/DetourMesh.hpp"

#include "platform/navigation/Navigation.hpp"

#include <DetourCommon.h>

#include <algorithm>
#include <cstring>

namespace canopy::platform {
namespace {

constexpr int kMaxSearchNodes = 4096;
constexpr int kMaxPathPolys = 2048;
constexpr int kMaxStraightCorners = 512;
constexpr int kMaxCorridorCorners = 32;

// Copies the header out of the raw bytes; the blob must hold at least a whole dtMeshHeader.
dtMeshHeader headerOf(const std::vector<unsigned char>& blob) {
    dtMeshHeader header;
    std::memcpy(&header, blob.data(), sizeof header);
    return header;
}

} // namespace

dtPolyRef DetourMesh::nearest(Vector3 point, const float* half, Vector3& onMesh) const {
    float p[3], n[3];
    toDetour(point, p);
    dtPolyRef ref = 0;
    if (dtStatusFailed(query->findNearestPoly(p, half, &filter, &ref, n))) {
        return 0;
    }
    // The point counts only with a nonzero reference, so callers test the return value before
    // using it.
    onMesh = fromDetour(n);
    return ref;
}

bool DetourMesh::load(NavMeshTiles& baked, const NavMeshBakeSettings& settings) {
    tiles = std::move(baked);
    dtNavMeshParams params{};
    toDetour(tiles.origin, params.orig);
    params.tileWidth = tiles.tileWorldSize;
    params.tileHeight = tiles.tileWorldSize;
    params.maxTiles = tiles.maxTiles;
    params.maxPolys = tiles.maxPolysPerTile;
    mesh.reset(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        return false;
    }
    polygons = 0;
    for (auto& tile : tiles.tiles) {
        // The flags are 0, without DT_TILE_FREE_DATA, so the buffer still belongs to `tiles` and
        // must outlive the tile in the mesh.
        if (dtStatusFailed(
                mesh->addTile(tile.data(), static_cast<int>(tile.size()), 0, 0, nullptr))) {
            return false;
        }
        polygons += headerOf(tile).polyCount;
    }
    query.reset(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(mesh.get(), kMaxSearchNodes))) {
        return false;
    }
    // Half sizes of the box findPath searches around its ends: radius 0.5 gives 2 sideways, radius
    // 0.75 gives 3; height 3 gives 6 up and down.
    extents[0] = extents[2] = std::max(2.0f, settings.agentRadius * 4);
    extents[1] = std::max(4.0f, settings.agentHeight * 2);
    return true;
}

bool DetourMesh::replaceTiles(std::vector<NavMeshTile>& rebaked) {
    for (NavMeshTile& t : rebaked) {
        if (const dtTileRef ref = mesh->getTileRefAt(t.x, t.z, 0)) {
            // Removal comes before the erase because Detour still reads the buffer while unlinking
            // the tile from its neighbours.
            mesh->removeTile(ref, nullptr, nullptr);
            std::erase_if(tiles.tiles, [&](const std::vector<unsigned char>& blob) {
                const dtMeshHeader h = headerOf(blob);
                return h.x == t.x && h.y == t.z;
            });
        }
        if (t.data.empty()) {
            continue;
        }
        // Detour reads the tile in place; a buffer moved between vectors keeps its address.
        tiles.tiles.push_back(std::move(t.data));
        std::vector<unsigned char>& blob = tiles.tiles.back();
        if (dtStatusFailed(
                mesh->addTile(blob.data(), static_cast<int>(blob.size()), 0, 0, nullptr))) {
            tiles.tiles.pop_back();
            return false;
        }
    }
    polygons = 0;
    for (const auto& blob : tiles.tiles) {
        polygons += headerOf(blob).polyCount;
    }
    return true;
}

void DetourMesh::clear() {
    crowd.reset();
    query.reset();
    mesh.reset();
    tiles = NavMeshTiles{};
    polygons = 0;
    crowdCapacity = 0;
}

bool DetourMesh::rebuildCrowd(int capacity, float maxRadius) {
    crowd.reset(dtAllocCrowd());
    if (!crowd || !crowd->init(capacity, maxRadius, mesh.get())) {
        crowd.reset();
        return false;
    }
    // Edits a copy of parameter set 0, so the settings not named below keep Detour's defaults.
    dtObstacleAvoidanceParams avoid = *crowd->getObstacleAvoidanceParams(0);
    // Medium quality: good enough for melee crowds, a fraction of the default's cost.
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 2;
    crowd->setObstacleAvoidanceParams(0, &avoid);
    crowdCapacity = capacity;
    crowdRadius = maxRadius;
    return true;
}

std::optional<Vector3> DetourMesh::samplePosition(Vector3 point, float maxDistance) const {
    const float half[3] = {maxDistance, maxDistance, maxDistance};
    Vector3 onMesh;
    // The box reaches further at its corners than `maxDistance`: with 2, a point 1.5 away in both
    // x and z is inside the box but about 2.12 off, so it is rejected.
    if (!nearest(point, half, onMesh) || distance(point, onMesh) > maxDistance) {
        return std::nullopt;
    }
    return onMesh;
}

NavPathStatus DetourMesh::findPath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) const {
    Vector3 start, end;
    const dtPolyRef startRef = nearest(from, extents, start);
    const dtPolyRef endRef = nearest(to, extents, end);
    if (!startRef || !endRef) {
        return NavPathStatus::Invalid;
    }
    float s[3], e[3];
    toDetour(start, s);
    toDetour(end, e);
    std::vector<dtPolyRef> polys(kMaxPathPolys);
    int count = 0;
    query->findPath(startRef, endRef, s, e, &filter, polys.data(), &count, kMaxPathPolys);
    if (count == 0) {
        return NavPathStatus::Invalid;
    }
    // Detour returns the polygons leading closest to the goal when it cannot reach it, so a last
    // polygon other than `endRef` marks a partial path. The end point then moves onto that last
    // polygon, to keep the straight path inside the polygons found.
    const bool partial = polys[static_cast<std::size_t>(count - 1)] != endRef;
    if (partial) {
        query->closestPointOnPoly(polys[static_cast<std::size_t>(count - 1)], e, e, nullptr);
    }
    std::vector<float> straight(kMaxStraightCorners * 3);
    int n = 0;
    query->findStraightPath(s, e, polys.data(), count, straight.data(), nullptr, nullptr, &n,
                            kMaxStraightCorners);
    for (int i = 0; i < n; ++i) {
        // Appends, so corners the caller already had stay in front.
        corners.push_back(fromDetour(&straight[static_cast<std::size_t>(i) * 3]));
    }
    return partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

float DetourMesh::corridorLength(int index) const {
    dtCrowdAgent* ag = crowd->getEditableAgent(index);
    float verts[kMaxCorridorCorners * 3];
    unsigned char flags[kMaxCorridorCorners];
    dtPolyRef polys[kMaxCorridorCorners];
    const int n =
        ag->corridor.findCorners(verts, flags, polys, kMaxCorridorCorners, query.get(), &filter);
    Vector3 at = fromDetour(ag->npos);
    float total = 0;
    for (int i = 0; i < n; ++i) {
        const Vector3 c = fromDetour(&verts[i * 3]);
        total += distance(at, c);
        at = c;
    }
    // Without the end flag the corners stop short of the target, and the rest is counted as a
    // straight line. From (0,0,0) through (3,0,0) to an unflagged (3,0,4) is 7; a target at
    // (3,0,10) adds 6, giving 13.
    if (n == 0 || !(flags[n - 1] & DT_STRAIGHTPATH_END)) {
        total += distance(at, fromDetour(ag->corridor.getTarget()));
    }
    return total;
}

} // namespace canopy::platform

#pragma once
// Bakes a tiled navigation mesh from world triangles: walkable surfaces and carved obstacles
// in, one packed tile per grid cell out, ready for the navigation service to load. Plain
// data here; the Recast and Detour calls stay in the implementation file.

#include "platform/math/Vector3.hpp"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace canopy {

/// How the mesh is cut from the geometry, and the agent it is cut for. Lengths in metres,
/// angles in degrees.
struct NavMeshBakeSettings {
    float cellSize = 0.3f;    // Horizontal resolution of the voxel grid.
    float cellHeight = 0.2f;  // Vertical resolution.
    float agentRadius = 0.5f; // The mesh keeps this far from walls and obstacles.
    float agentHeight = 2.0f; // Clearance needed under overhangs.
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;
    int tileCells = 64; // Tile edge in cells; tiles keep each piece small and bake in parallel.
    float minRegionSize = 8.0f;    // Islands smaller than this many cells across are dropped.
    float mergeRegionSize = 20.0f; // Regions smaller than this are merged into neighbours.
    float maxEdgeLength = 12.0f;
    float maxSimplificationError = 1.3f; // In cells.
    float detailSampleDistance = 6.0f;   // In cells.
    float detailSampleMaxError = 1.0f;   // In cell heights.
    int workerThreads = 0;               // 0: one per hardware thread, at most 8.
};

/// The world triangles a bake reads, gathered from the scene's marked colliders.
struct NavMeshGeometry {
    std::vector<Vector3> vertices;
    std::vector<int> walkableIndices; // Triangles whose upward faces can be walked on.
    std::vector<int> obstacleIndices; // Triangles of obstacles, carved out of the mesh.
    std::vector<int> obstacleStarts;  // Where each obstacle's triangles start in obstacleIndices.
    /// Pairs [first, last) of walkableIndices that close a convex solid (a box, a sphere): the
    /// inside is filled, so the ground under a tall block is not a walkable hollow.
    std::vector<int> solidRanges;

    bool hasWalkableSurface() const { return !walkableIndices.empty(); }
};

/// A baked mesh: Detour tiles on a square grid starting at `origin`.
struct NavMeshTiles {
    Vector3 origin;
    float tileWorldSize = 0;
    int maxTiles = 0;
    int maxPolysPerTile = 0;
    std::vector<std::vector<unsigned char>> tiles;

    bool empty() const { return tiles.empty(); }
};

/// The grid a bake lays its tiles on; tiles baked again later keep the grid of the first
/// bake, whatever the geometry left.
struct NavMeshGrid {
    Vector3 boundsMin, boundsMax; // Of the geometry, the clearance above it included.
    int tilesX = 1, tilesZ = 1;
};

/// One tile baked on its own: no data when nothing of it is walkable.
struct NavMeshTile {
    int x = 0, z = 0;
    std::vector<unsigned char> data;
    int polygons = 0;
};

class NavMeshBuilder {
public:
    explicit NavMeshBuilder(NavMeshBakeSettings settings) : settings_(settings) {}

    /// Bakes `geometry`; no tiles when nothing is walkable. False (with `error`) when a tile
    /// cannot be built or the mesh outgrows what Detour can address.
    bool build(const NavMeshGeometry& geometry, NavMeshTiles& out, std::string& error) const;

    /// The grid `build` lays the tiles of `geometry` on.
    NavMeshGrid gridOf(const NavMeshGeometry& geometry) const;
    /// The tiles (x, z) that read an obstacle whose footprint spans `min` to `max`.
    std::vector<std::pair<int, int>> tilesUnder(const NavMeshGrid& grid, Vector3 min,
                                                Vector3 max) const;
    /// Bakes the tiles `which` of `geometry` on `grid`, one entry per tile, in order.
    bool buildTiles(const NavMeshGeometry& geometry, const NavMeshGrid& grid,
                    const std::vector<std::pair<int, int>>& which, std::vector<NavMeshTile>& out,
                    std::string& error) const;

private:
    NavMeshBakeSettings settings_;
};

} // namespace canopy

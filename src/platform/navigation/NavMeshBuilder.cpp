/*
 * Turns world triangles into packed Detour tiles by running the Recast voxel pipeline once per
 * grid cell. A bake object first derives the grid, the agent's size in voxels and the obstacle
 * outlines. It then sorts triangles and outlines into the tiles they touch and lets several
 * threads build tiles from that shared input, which no longer changes. Within a tile the data goes
 * from height field to compact field, regions, contours, polygons and finally a byte blob. A full
 * bake also works out the tile and polygon limits that Detour needs, while a partial bake replaces
 * the derived grid with an earlier one before anything is sorted.
 */
#include "platform/navigation/NavMeshBuilder.hpp"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <numbers>
#include <thread>

namespace canopy {

namespace {

// Set on polygons that can be walked. Detour's default query filter skips a polygon whose flags
// are zero, so without this bit no path would cross the mesh.
constexpr unsigned short kWalkFlag = 1;
constexpr float kInf = std::numeric_limits<float>::infinity();
// Equals the most vertices Detour accepts in one polygon; a larger value would make packing the
// tile fail.
constexpr int kVertsPerPoly = 6;
// Detour's 32-bit polygon references share their bits between tile, polygon and salt; the
// salt needs at least 10.
constexpr int kReferenceBits = 22;

// Recast objects come from Recast's own allocator and must go back through its matching free
// function. Held in a unique_ptr with this deleter, they are released on the early error returns
// too.
struct HeightfieldFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactFree {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContoursFree {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshFree {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailFree {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// A rectangle on the ground plane. Starting from infinite minima and negative infinite maxima, the
// first point merged in sets all four sides.
struct Bounds2 {
    float minX, minZ, maxX, maxZ;
};

/// An obstacle's footprint: its convex outline on the ground and its height range.
struct Footprint {
    std::vector<float> outline; // x, y, z per corner, counter-clockwise seen from above.
    float minY = 0, maxY = 0;
    Bounds2 bounds{};
};

/// What one tile reads: its triangles (indices into the shared vertex array) and obstacles.
struct TileInput {
    // Holds triangle numbers, not vertex indices: triangle t occupies entries t * 3 to t * 3 + 2
    // of the source index array. The obstacle list works the same way, while footprints and solids
    // hold positions in the bake's outline vectors.
    std::vector<int> walkable;
    std::vector<int> obstacle;
    std::vector<int> footprints;
    std::vector<int> solids;
};

void toArray(Vector3 v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

// Gives the number of bits needed to number `value` things, rounding up: 1 gives 0, 5 gives 3 and
// 8 gives 3.
int nextPowerOfTwoLog(int value) {
    int bits = 0;
    while ((1 << bits) < value) {
        ++bits;
    }
    return bits;
}

// Twice the signed area of the triangle o, a, b in x-z, height ignored. It is zero when the three
// are in line; o (0,0), a (1,0), b (0,1) gives +1. The hull and the inside test of the solid
// filler both rely on this sign, so they have to change together.
float cross2(const Vector3& o, const Vector3& a, const Vector3& b) {
    return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
}

// Reduces the vertices named by indices[first, last) to a convex hull on the ground plus a height
// range. A concave shape therefore gets the outline of its hull. Points that all coincide or lie
// in one line leave two corners, that is 6 floats, which callers reject by asking for at least 9.
Footprint footprintOf(const NavMeshGeometry& g, const std::vector<int>& indices, int first,
                      int last) {
    std::vector<Vector3> points;
    Footprint f;
    f.minY = kInf;
    f.maxY = -kInf;
    for (int i = first; i < last; ++i) {
        const Vector3 v = g.vertices[static_cast<std::size_t>(indices[i])];
        points.push_back(v);
        f.minY = std::min(f.minY, v.y);
        f.maxY = std::max(f.maxY, v.y);
    }
    // Monotone chain hull in x-z.
    std::sort(points.begin(), points.end(), [](const Vector3& a, const Vector3& b) {
        // The chain needs points ordered by x and then z. Vertices shared by several triangles end
        // up side by side here, which lets the hull drop the repeats.
        return a.x < b.x || (a.x == b.x && a.z < b.z);
    });
    const int n = static_cast<int>(points.size());
    // Two passes push at most twice the number of points, so the buffer never has to grow while k
    // is used as a stack top.
    std::vector<Vector3> hull(points.size() * 2);
    int k = 0;
    for (int i = 0; i < n; ++i) {
        // Popping on zero as well as on negative turns removes duplicates and points in the middle
        // of a straight edge.
        while (k >= 2 && cross2(hull[k - 2], hull[k - 1], points[i]) <= 0) {
            --k;
        }
        hull[k++] = points[i];
    }
    // The second pass walks back along the other side. `lower` stops it from popping corners that
    // the first pass has settled.
    for (int i = n - 2, lower = k + 1; i >= 0; --i) {
        while (k >= lower && cross2(hull[k - 2], hull[k - 1], points[i]) <= 0) {
            --k;
        }
        hull[k++] = points[i];
    }
    // The second pass ends on the point the first began with, so the last entry is a repeat and is
    // cut off.
    hull.resize(static_cast<std::size_t>(k > 1 ? k - 1 : k));
    f.bounds = {kInf, kInf, -kInf, -kInf};
    for (const Vector3& p : hull) {
        // The height in the outline stays 0 because both the carving and the filling take the
        // height range separately.
        f.outline.insert(f.outline.end(), {p.x, 0.0f, p.z});
        f.bounds = {std::min(f.bounds.minX, p.x), std::min(f.bounds.minZ, p.z),
                    std::max(f.bounds.maxX, p.x), std::max(f.bounds.maxZ, p.z)};
    }
    return f;
}

// State of one bake. The constructor prepares what depends on geometry and settings alone;
// bucketing waits until tiles are baked, so that the grid can still be replaced in between.
// Building a tile is const and writes just to its own outputs, which is what allows threads to
// share this object. Settings and geometry are held by reference and must outlive it.
class TiledBake {
public:
    TiledBake(const NavMeshBakeSettings& s, const NavMeshGeometry& g) : s_(s), g_(g) { prepare(); }

    NavMeshGrid grid() const {
        return {{bmin_[0], bmin_[1], bmin_[2]}, {bmax_[0], bmax_[1], bmax_[2]}, tilesX_, tilesZ_};
    }

    /// Lays the tiles on an earlier bake's grid instead of this geometry's own.
    void useGrid(const NavMeshGrid& grid) {
        // Must run before tiles are looked up or baked, since bucketing and tile bounds both read
        // these values. The tile size is not part of the grid: it comes from the settings, so the
        // settings must give the same size as in the earlier bake. Counts below 1 are raised to 1
        // because they serve as divisor and clamp limit.
        toArray(grid.boundsMin, bmin_);
        toArray(grid.boundsMax, bmax_);
        tilesX_ = std::max(1, grid.tilesX);
        tilesZ_ = std::max(1, grid.tilesZ);
    }

    // Height plays no part. The index is split back as x = i % tilesX_ and z = i / tilesX_, so
    // with 4 tiles in x, index 6 is tile (2, 1).
    std::vector<std::pair<int, int>> tilesUnder(Vector3 min, Vector3 max) const {
        std::vector<std::pair<int, int>> which;
        forTilesOver({min.x, min.z, max.x, max.z}, [&](std::size_t i) {
            which.emplace_back(static_cast<int>(i) % tilesX_, static_cast<int>(i) / tilesX_);
        });
        return which;
    }

    /// Bakes the listed tiles (grid indices) in parallel.
    bool bakeTiles(const std::vector<std::size_t>& which,
                   std::vector<std::vector<unsigned char>>& blobs, std::vector<int>& polyCounts,
                   std::string& error) {
        // Has to finish before the threads start, as they read the buckets without a lock.
        bucket();
        blobs.assign(which.size(), {});
        polyCounts.assign(which.size(), 0);
        // The shared counter hands each position k to exactly one worker. Results go to slot k, so
        // they keep the order of `which` and need no lock; the error string is the one thing
        // workers contend for.
        std::atomic<std::size_t> next{0};
        std::mutex errorLock;
        auto work = [&] {
            for (std::size_t k = next++; k < which.size(); k = next++) {
                std::string tileError;
                const std::size_t i = which[k];
                const int tx = static_cast<int>(i) % tilesX_;
                const int tz = static_cast<int>(i) / tilesX_;
                if (!buildTile(tx, tz, inputs_[i], blobs[k], polyCounts[k], tileError)) {
                    // The first failure to arrive is kept, so with several bad tiles the message
                    // can differ between runs. The remaining tiles are still built.
                    const std::lock_guard lock(errorLock);
                    if (error.empty()) {
                        error = tileError;
                    }
                }
            }
        };
        // hardware_concurrency may return 0 when the count is unknown.
        const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
        // Limits the count to 1 to 8 threads and to no more than there are tiles: 16 hardware
        // threads give 8 for 20 tiles and 3 for 3 tiles. The inner max keeps the upper limit at 1
        // for an empty list, since clamp requires low <= high.
        const unsigned threads = std::clamp<unsigned>(
            s_.workerThreads > 0 ? static_cast<unsigned>(s_.workerThreads) : hardware, 1u,
            std::max(1u, std::min<unsigned>(8u, static_cast<unsigned>(which.size()))));
        std::vector<std::thread> pool;
        // Counting starts at 1 because the calling thread does a share of the work itself.
        for (unsigned t = 1; t < threads; ++t) {
            pool.emplace_back(work);
        }
        work();
        // Joining comes before `error` is read below without the lock. Success is judged by that
        // string being empty, so it has to be empty on entry.
        for (std::thread& t : pool) {
            t.join();
        }
        return error.empty();
    }

    int tileIndexCount() const { return tilesX_ * tilesZ_; }

    bool run(NavMeshTiles& out, std::string& error) {
        std::vector<std::size_t> all(static_cast<std::size_t>(tileIndexCount()));
        for (std::size_t i = 0; i < all.size(); ++i) {
            all[i] = i;
        }
        std::vector<std::vector<unsigned char>> blobs;
        std::vector<int> polyCounts;
        if (!bakeTiles(all, blobs, polyCounts, error)) {
            return false;
        }
        out = NavMeshTiles{};
        out.origin = {bmin_[0], bmin_[1], bmin_[2]};
        out.tileWorldSize = tileWorld_;
        int maxPolys = 1;
        // Cells without data are left out, so there may be fewer tiles than grid cells, and a
        // position in the list says nothing about a tile's place. That is stored inside the blob.
        for (std::size_t i = 0; i < blobs.size(); ++i) {
            if (!blobs[i].empty()) {
                out.tiles.push_back(std::move(blobs[i]));
                maxPolys = std::max(maxPolys, polyCounts[i]);
            }
        }
        // Counts the whole grid, not just the tiles that produced data, so an empty cell filled
        // later still has a number. For example, a 10 by 10 grid needs 7 bits and 300 polygons
        // need 9; together 16, within the 22 available, giving limits of 128 tiles and 512
        // polygons.
        const int tileBits = nextPowerOfTwoLog(std::max(1, tilesX_ * tilesZ_));
        const int polyBits = nextPowerOfTwoLog(maxPolys);
        if (tileBits + polyBits > kReferenceBits) {
            error = "the navigation mesh is too large: " + std::to_string(tilesX_ * tilesZ_) +
                    " tiles of up to " + std::to_string(maxPolys) + " polygons";
            return false;
        }
        out.maxTiles = 1 << tileBits;
        out.maxPolysPerTile = 1 << polyBits;
        return true;
    }

private:
    // Needs at least one vertex, because rcCalcBounds reads the first one unconditionally. The
    // bounds take in every vertex, those of obstacles included.
    void prepare() {
        flat_.reserve(g_.vertices.size() * 3);
        for (const Vector3& v : g_.vertices) {
            flat_.insert(flat_.end(), {v.x, v.y, v.z});
        }
        rcCalcBounds(flat_.data(), static_cast<int>(g_.vertices.size()), bmin_, bmax_);
        bmax_[1] += s_.agentHeight; // Room above the highest surface for the clearance test.

        // Rounds against the agent in all three cases: height and radius up, climb down, so voxels
        // never grant more room than was asked for. With the default settings this gives a height
        // of 10 cells, a climb of 2 and a radius of 2.
        walkableHeight_ = static_cast<int>(std::ceil(s_.agentHeight / s_.cellHeight));
        walkableClimb_ = static_cast<int>(std::floor(s_.agentMaxClimb / s_.cellHeight));
        walkableRadius_ = static_cast<int>(std::ceil(s_.agentRadius / s_.cellSize));
        // Extra cells baked around a tile so that erosion and regions near its edge see the
        // neighbouring geometry. It must exceed the agent's radius, or erosion would eat into the
        // edge and leave gaps between tiles. The default radius of 2 cells gives 5.
        border_ = walkableRadius_ + 3;
        tileWorld_ = static_cast<float>(s_.tileCells) * s_.cellSize;
        int gridW = 0, gridH = 0;
        rcCalcGridSize(bmin_, bmax_, s_.cellSize, &gridW, &gridH);
        // Rounds up so a partly covered tile counts: 100 cells at 64 per tile make 2 tiles.
        tilesX_ = std::max(1, (gridW + s_.tileCells - 1) / s_.tileCells);
        tilesZ_ = std::max(1, (gridH + s_.tileCells - 1) / s_.tileCells);

        // Either side of a surface counts: collider winding is not ours to rely on.
        const float minUp = std::cos(s_.agentMaxSlope / 180.0f * std::numbers::pi_v<float>);
        const std::size_t triangles = g_.walkableIndices.size() / 3;
        walkableAreas_.resize(triangles);
        for (std::size_t t = 0; t < triangles; ++t) {
            const Vector3 a = g_.vertices[static_cast<std::size_t>(g_.walkableIndices[t * 3])];
            const Vector3 b = g_.vertices[static_cast<std::size_t>(g_.walkableIndices[t * 3 + 1])];
            const Vector3 c = g_.vertices[static_cast<std::size_t>(g_.walkableIndices[t * 3 + 2])];
            const Vector3 n = cross(b - a, c - a).normalized();
            walkableAreas_[t] = std::abs(n.y) > minUp ? RC_WALKABLE_AREA : RC_NULL_AREA;
        }
        for (std::size_t o = 0; o < g_.obstacleStarts.size(); ++o) {
            const int first = g_.obstacleStarts[o];
            // An obstacle ends where the next one starts, and the last one ends with the index
            // array.
            const int last = o + 1 < g_.obstacleStarts.size()
                                 ? g_.obstacleStarts[o + 1]
                                 : static_cast<int>(g_.obstacleIndices.size());
            if (last > first) {
                Footprint f = footprintOf(g_, g_.obstacleIndices, first, last);
                // Nine floats are three corners, the least that encloses an area. Dropping the
                // outline does not drop the obstacle's triangles, which are still rasterised.
                if (f.outline.size() >= 9) { // A flat sliver carves nothing.
                    footprints_.push_back(std::move(f));
                }
            }
        }
        // Only a solid tall enough to stand in hides a hollow worth filling.
        for (std::size_t r = 0; r + 1 < g_.solidRanges.size(); r += 2) {
            Footprint f =
                footprintOf(g_, g_.walkableIndices, g_.solidRanges[r], g_.solidRanges[r + 1]);
            // A lower hollow fails the clearance filter anyway. One cell of tolerance allows for
            // heights being rounded to voxels: by default a solid 1.9 tall is filled and one 1.5
            // tall is not.
            if (f.outline.size() >= 9 && f.maxY - f.minY >= s_.agentHeight - s_.cellHeight) {
                solids_.push_back(std::move(f));
            }
        }
    }

    Bounds2 triangleBounds(const std::vector<int>& indices, std::size_t t) const {
        Bounds2 b{kInf, kInf, -kInf, -kInf};
        for (std::size_t k = 0; k < 3; ++k) {
            const Vector3 v = g_.vertices[static_cast<std::size_t>(indices[t * 3 + k])];
            b = {std::min(b.minX, v.x), std::min(b.minZ, v.z), std::max(b.maxX, v.x),
                 std::max(b.maxZ, v.z)};
        }
        return b;
    }

    /// Calls `add(tileIndex)` for every tile whose bordered area overlaps `b`.
    template <class F> void forTilesOver(const Bounds2& b, F&& add) const {
        const float pad = static_cast<float>(border_) * s_.cellSize;
        auto cell = [&](float v, float origin, int count) {
            // Positions outside the grid land in the nearest edge tile, which keeps the index
            // valid. This matters for a reused grid that newer geometry may extend beyond.
            return std::clamp(static_cast<int>(std::floor((v - origin) / tileWorld_)), 0,
                              count - 1);
        };
        const int x0 = cell(b.minX - pad, bmin_[0], tilesX_);
        const int x1 = cell(b.maxX + pad, bmin_[0], tilesX_);
        const int z0 = cell(b.minZ - pad, bmin_[2], tilesZ_);
        const int z1 = cell(b.maxZ + pad, bmin_[2], tilesZ_);
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                add(static_cast<std::size_t>(z * tilesX_ + x));
            }
        }
    }

    // Fills the per-tile lists for the whole grid, starting afresh on each call. One triangle or
    // outline may go into several tiles. Triangles too steep to walk on are left out here and so
    // are not rasterised at all.
    void bucket() {
        inputs_.assign(static_cast<std::size_t>(tilesX_ * tilesZ_), TileInput{});
        for (std::size_t t = 0; t < g_.walkableIndices.size() / 3; ++t) {
            if (walkableAreas_[t] != RC_NULL_AREA) {
                forTilesOver(triangleBounds(g_.walkableIndices, t), [&](std::size_t i) {
                    inputs_[i].walkable.push_back(static_cast<int>(t));
                });
            }
        }
        for (std::size_t t = 0; t < g_.obstacleIndices.size() / 3; ++t) {
            forTilesOver(triangleBounds(g_.obstacleIndices, t), [&](std::size_t i) {
                inputs_[i].obstacle.push_back(static_cast<int>(t));
            });
        }
        for (std::size_t f = 0; f < footprints_.size(); ++f) {
            forTilesOver(footprints_[f].bounds, [&](std::size_t i) {
                inputs_[i].footprints.push_back(static_cast<int>(f));
            });
        }
        for (std::size_t f = 0; f < solids_.size(); ++f) {
            forTilesOver(solids_[f].bounds,
                         [&](std::size_t i) { inputs_[i].solids.push_back(static_cast<int>(f)); });
        }
    }

    /// Fills the columns inside a convex solid from its bottom to its top, unwalkable; the
    /// top's own span keeps its walkable flag where the two merge.
    static bool fillSolid(rcContext& ctx, rcHeightfield& hf, const Footprint& f,
                          const rcConfig& cfg) {
        // Inside means not on the negative side of any edge, which depends on the winding that the
        // hull gives the outline. A point exactly on an edge counts as inside.
        const auto inside = [&](float x, float z) {
            const std::size_t n = f.outline.size() / 3;
            for (std::size_t i = 0; i < n; ++i) {
                const std::size_t j = (i + 1) % n;
                const Vector3 a(f.outline[i * 3], 0, f.outline[i * 3 + 2]);
                const Vector3 b(f.outline[j * 3], 0, f.outline[j * 3 + 2]);
                if (cross2(a, b, Vector3(x, 0, z)) < 0) {
                    return false;
                }
            }
            return true;
        };
        // Cell ranges are relative to the tile's padded corner and cut to the height field. A
        // solid wholly outside gives an empty range, so the loops do nothing.
        const int x0 = std::max(0, static_cast<int>((f.bounds.minX - cfg.bmin[0]) / cfg.cs));
        const int x1 =
            std::min(hf.width - 1, static_cast<int>((f.bounds.maxX - cfg.bmin[0]) / cfg.cs));
        const int z0 = std::max(0, static_cast<int>((f.bounds.minZ - cfg.bmin[2]) / cfg.cs));
        const int z1 =
            std::min(hf.height - 1, static_cast<int>((f.bounds.maxZ - cfg.bmin[2]) / cfg.cs));
        // A span stores its heights in few bits, so values are clamped to that limit, and to 0,
        // before the cast; converting a float that does not fit is undefined.
        const float top = static_cast<float>(RC_SPAN_MAX_HEIGHT);
        const auto smin = static_cast<unsigned short>(
            std::clamp(std::floor((f.minY - cfg.bmin[1]) / cfg.ch), 0.0f, top));
        // Rounding the top down keeps the fill from rising above the surface's own span. A top at
        // 2.0 with cells of 0.2 ends the fill at 10, where the surface's span begins, and the two
        // merge.
        const auto smax = static_cast<unsigned short>(
            std::clamp(std::floor((f.maxY - cfg.bmin[1]) / cfg.ch), 0.0f, top));
        if (smax <= smin) {
            return true;
        }
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                const float cx = cfg.bmin[0] + (static_cast<float>(x) + 0.5f) * cfg.cs;
                const float cz = cfg.bmin[2] + (static_cast<float>(z) + 0.5f) * cfg.cs;
                // Cells are tested at their centre. rcAddSpan fails when it cannot allocate a
                // span, and that ends the tile.
                if (inside(cx, cz) &&
                    !rcAddSpan(&ctx, hf, x, z, smin, smax, RC_NULL_AREA, cfg.walkableClimb)) {
                    return false;
                }
            }
        }
        return true;
    }

    // Describes one tile to Recast, with its border on all sides. By default a tile is 64 + 2 * 5
    // = 74 cells wide, and tile 1 runs from 19.2 - 1.5 = 17.7 to 38.4 + 1.5 = 39.9 from the grid's
    // origin.
    rcConfig tileConfig(int tx, int tz) const {
        rcConfig cfg{};
        cfg.cs = s_.cellSize;
        cfg.ch = s_.cellHeight;
        cfg.walkableSlopeAngle = s_.agentMaxSlope;
        cfg.walkableHeight = walkableHeight_;
        cfg.walkableClimb = walkableClimb_;
        cfg.walkableRadius = walkableRadius_;
        cfg.maxEdgeLen = static_cast<int>(s_.maxEdgeLength / s_.cellSize);
        cfg.maxSimplificationError = s_.maxSimplificationError;
        // Settings give the edge of a square in cells, Recast wants an area: 8 becomes 64 and 20
        // becomes 400.
        cfg.minRegionArea = static_cast<int>(s_.minRegionSize * s_.minRegionSize);
        cfg.mergeRegionArea = static_cast<int>(s_.mergeRegionSize * s_.mergeRegionSize);
        cfg.maxVertsPerPoly = kVertsPerPoly;
        cfg.tileSize = s_.tileCells;
        cfg.borderSize = border_;
        cfg.width = cfg.tileSize + cfg.borderSize * 2;
        cfg.height = cfg.tileSize + cfg.borderSize * 2;
        // A distance of 0 turns off Recast's height sampling inside polygons. Otherwise cells
        // become world units, by default 0.3 * 6 = 1.8.
        cfg.detailSampleDist =
            s_.detailSampleDistance < 0.9f ? 0 : s_.cellSize * s_.detailSampleDistance;
        cfg.detailSampleMaxError = s_.cellHeight * s_.detailSampleMaxError;
        const float pad = static_cast<float>(cfg.borderSize) * cfg.cs;
        cfg.bmin[0] = bmin_[0] + static_cast<float>(tx) * tileWorld_ - pad;
        // Every tile uses the grid's full height range, so heights are rounded from the same base
        // and edges of neighbouring tiles meet.
        cfg.bmin[1] = bmin_[1];
        cfg.bmin[2] = bmin_[2] + static_cast<float>(tz) * tileWorld_ - pad;
        cfg.bmax[0] = bmin_[0] + static_cast<float>(tx + 1) * tileWorld_ + pad;
        cfg.bmax[1] = bmax_[1];
        cfg.bmax[2] = bmin_[2] + static_cast<float>(tz + 1) * tileWorld_ + pad;
        return cfg;
    }

    // Expands triangle numbers into vertex indices. The output is cleared first because the caller
    // reuses one buffer for ground and obstacles.
    static void gather(const std::vector<int>& source, const std::vector<int>& triangles,
                       std::vector<int>& indices) {
        indices.clear();
        for (const int t : triangles) {
            const auto at = static_cast<std::size_t>(t) * 3;
            indices.insert(indices.end(), {source[at], source[at + 1], source[at + 2]});
        }
    }

    using Heightfield = std::unique_ptr<rcHeightfield, HeightfieldFree>;
    using Compact = std::unique_ptr<rcCompactHeightfield, CompactFree>;

    // Runs the stages in order, each one starting only if the previous left no failure. Success
    // with an empty blob is a normal result: it means the tile has no walkable triangles, no
    // contours or no polygons.
    bool buildTile(int tx, int tz, const TileInput& in, std::vector<unsigned char>& blob,
                   int& polyCount, std::string& error) const {
        if (in.walkable.empty()) {
            return true;
        }
        // Created per tile so threads share no context; false switches off its logging and timers.
        rcContext ctx(false);
        const rcConfig cfg = tileConfig(tx, tz);
        std::string failure;
        Compact chf;
        if (Heightfield solid = rasterise(ctx, cfg, in, failure)) {
            chf = partition(ctx, cfg, in, std::move(solid), failure);
        }
        std::unique_ptr<rcContourSet, ContoursFree> contours;
        if (chf) {
            contours.reset(rcAllocContourSet());
            if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError,
                                              cfg.maxEdgeLen, *contours)) {
                failure = "tracing the contours failed";
            }
        }
        // An empty `failure` implies that both the compact field and the contours exist, so it has
        // to be tested before they are dereferenced.
        if (failure.empty() && contours->nconts > 0) {
            failure = pack(ctx, cfg, tx, tz, *chf, *contours, blob, polyCount);
        }
        if (!failure.empty()) {
            error =
                "navigation tile " + std::to_string(tx) + "," + std::to_string(tz) + ": " + failure;
            return false;
        }
        return true;
    }

    /// The tile's height field: the walkable surfaces, the solids filled, then the obstacles,
    /// filtered for what an agent can stand on; null (with `failure`) when Recast fails.
    Heightfield rasterise(rcContext& ctx, const rcConfig& cfg, const TileInput& in,
                          std::string& failure) const {
        const int nverts = static_cast<int>(g_.vertices.size());
        Heightfield solid(rcAllocHeightfield());
        if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                           cfg.cs, cfg.ch)) {
            failure = "out of memory for the height field";
            return nullptr;
        }
        std::vector<int> indices;
        std::vector<unsigned char> areas;
        gather(g_.walkableIndices, in.walkable, indices);
        for (const int t : in.walkable) {
            // One area per triangle, in the same order as the gathered indices.
            areas.push_back(walkableAreas_[static_cast<std::size_t>(t)]);
        }
        if (!rcRasterizeTriangles(&ctx, flat_.data(), nverts, indices.data(), areas.data(),
                                  static_cast<int>(in.walkable.size()), *solid,
                                  cfg.walkableClimb)) {
            failure = "rasterising the walkable surfaces failed";
            return nullptr;
        }
        for (const int f : in.solids) {
            if (!fillSolid(ctx, *solid, solids_[static_cast<std::size_t>(f)], cfg)) {
                failure = "filling a solid failed";
                return nullptr;
            }
        }
        // Obstacles after the ground, so merged spans keep the obstacle's unwalkable top.
        if (!in.obstacle.empty()) {
            gather(g_.obstacleIndices, in.obstacle, indices);
            areas.assign(in.obstacle.size(), RC_NULL_AREA);
            // The final 0 is the height difference within which merged spans keep a walkable flag.
            // An obstacle even one cell above the ground thus stays unwalkable, while the climb
            // height used for the ground would let a low obstacle inherit the flag.
            if (!rcRasterizeTriangles(&ctx, flat_.data(), nverts, indices.data(), areas.data(),
                                      static_cast<int>(in.obstacle.size()), *solid, 0)) {
                failure = "rasterising the obstacles failed";
                return nullptr;
            }
        }
        // This filter can make spans walkable, while the next two only take that away. Running it
        // first means that what it adds is still checked for ledges and headroom.
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
        return solid;
    }

    /// The walkable area in regions, the footprints carved and the agent's radius kept from
    /// the edges; null (with `failure`) when Recast fails.
    Compact partition(rcContext& ctx, const rcConfig& cfg, const TileInput& in, Heightfield solid,
                      std::string& failure) const {
        Compact chf(rcAllocCompactHeightfield());
        if (!chf ||
            !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
            failure = "building the compact height field failed";
            return nullptr;
        }
        // The compact field holds all that is needed from here on, so the larger one is freed
        // early; several threads may each be holding one.
        solid.reset();
        // Footprints are carved before erosion so the agent's radius is kept from them too.
        for (const int f : in.footprints) {
            const Footprint& fp = footprints_[static_cast<std::size_t>(f)];
            // The range is widened by one climb each way, so ground slightly below or above the
            // obstacle is carved too. An obstacle from 0 to 1 carves from -0.4 to 1.4 by default.
            rcMarkConvexPolyArea(&ctx, fp.outline.data(), static_cast<int>(fp.outline.size() / 3),
                                 fp.minY - s_.agentMaxClimb, fp.maxY + s_.agentMaxClimb,
                                 RC_NULL_AREA, *chf);
        }
        // The order is fixed: regions grow from the distance field, and that must be measured on
        // the area already eroded. Passing the border size keeps the margin out of the regions, so
        // neighbouring tiles do not overlap.
        if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) ||
            !rcBuildDistanceField(&ctx, *chf) ||
            !rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
            failure = "partitioning the walkable area failed";
            return nullptr;
        }
        return chf;
    }

    /// The contours as polygons with their detail, packed into a Detour tile; what failed, or
    /// empty (and no data when no polygon came out).
    std::string pack(rcContext& ctx, const rcConfig& cfg, int tx, int tz,
                     const rcCompactHeightfield& chf, rcContourSet& contours,
                     std::vector<unsigned char>& blob, int& polyCount) const {
        std::unique_ptr<rcPolyMesh, PolyMeshFree> mesh(rcAllocPolyMesh());
        if (!mesh || !rcBuildPolyMesh(&ctx, contours, cfg.maxVertsPerPoly, *mesh)) {
            return "building the polygons failed";
        }
        std::unique_ptr<rcPolyMeshDetail, DetailFree> detail(rcAllocPolyMeshDetail());
        if (!detail || !rcBuildPolyMeshDetail(&ctx, *mesh, chf, cfg.detailSampleDist,
                                              cfg.detailSampleMaxError, *detail)) {
            return "building the detail mesh failed";
        }
        if (mesh->npolys == 0) {
            return {};
        }
        // Recast and Detour index vertices with 16 bits, with 0xffff reserved. Detour would refuse
        // such a tile anyway; testing here yields a message that says what to change.
        if (mesh->nverts >= 0xffff) {
            return "too many vertices (" + std::to_string(mesh->nverts) +
                   "); bake with smaller tiles";
        }
        for (int i = 0; i < mesh->npolys; ++i) {
            // Recast leaves the flags for the caller to fill in.
            mesh->flags[i] = mesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
        }
        dtNavMeshCreateParams params = tileParams(*mesh, *detail, cfg);
        params.tileX = tx;
        // Detour calls the second grid axis y; here it is z.
        params.tileY = tz;
        unsigned char* data = nullptr;
        int size = 0;
        if (!dtCreateNavMeshData(&params, &data, &size)) {
            return "packing the tile failed";
        }
        // The data belongs to Detour's allocator, so it is copied into the vector and then
        // released with dtFree.
        blob.assign(data, data + size);
        dtFree(data);
        polyCount = mesh->npolys;
        return {};
    }

    // The result points into `mesh` and `detail` without copying, so both must stay alive until
    // the tile has been packed.
    dtNavMeshCreateParams tileParams(const rcPolyMesh& mesh, const rcPolyMeshDetail& detail,
                                     const rcConfig& cfg) const {
        dtNavMeshCreateParams params{};
        params.verts = mesh.verts;
        params.vertCount = mesh.nverts;
        params.polys = mesh.polys;
        params.polyAreas = mesh.areas;
        params.polyFlags = mesh.flags;
        params.polyCount = mesh.npolys;
        params.nvp = mesh.nvp;
        params.detailMeshes = detail.meshes;
        params.detailVerts = detail.verts;
        params.detailVertsCount = detail.nverts;
        params.detailTris = detail.tris;
        params.detailTriCount = detail.ntris;
        // Agent sizes go in as world units here, unlike the voxel counts in the Recast
        // configuration.
        params.walkableHeight = s_.agentHeight;
        params.walkableRadius = s_.agentRadius;
        params.walkableClimb = s_.agentMaxClimb;
        params.tileLayer = 0;
        // These bounds no longer include the border, which Recast removed when it traced the
        // contours.
        rcVcopy(params.bmin, mesh.bmin);
        rcVcopy(params.bmax, mesh.bmax);
        params.cs = cfg.cs;
        params.ch = cfg.ch;
        params.buildBvTree = true;
        return params;
    }

    const NavMeshBakeSettings& s_;
    const NavMeshGeometry& g_;
    // All vertices as consecutive x, y, z floats, the layout Recast reads; ground and obstacle
    // indices both refer to it.
    std::vector<float> flat_;
    std::vector<unsigned char> walkableAreas_;
    std::vector<Footprint> footprints_;
    std::vector<Footprint> solids_;
    // One entry per grid cell, at z * tilesX_ + x.
    std::vector<TileInput> inputs_;
    float bmin_[3]{}, bmax_[3]{};
    float tileWorld_ = 0;
    int tilesX_ = 1, tilesZ_ = 1;
    // In voxels: cells for radius and border, cell heights for height and climb.
    int walkableHeight_ = 0, walkableClimb_ = 0, walkableRadius_ = 0, border_ = 0;
};

} // namespace

bool NavMeshBuilder::build(const NavMeshGeometry& geometry, NavMeshTiles& out,
                           std::string& error) const {
    out = NavMeshTiles{};
    // Checked before the bake object exists, because preparing it needs vertices. An empty world
    // is a success without tiles.
    if (!geometry.hasWalkableSurface()) {
        return true;
    }
    TiledBake bake(settings_, geometry);
    return bake.run(out, error);
}

NavMeshGrid NavMeshBuilder::gridOf(const NavMeshGeometry& geometry) const {
    if (!geometry.hasWalkableSurface()) {
        return {};
    }
    return TiledBake(settings_, geometry).grid();
}

std::vector<std::pair<int, int>> NavMeshBuilder::tilesUnder(const NavMeshGrid& grid, Vector3 min,
                                                            Vector3 max) const {
    // The grid alone decides; any geometry with a surface sets up the helper.
    NavMeshGeometry g;
    g.vertices = {grid.boundsMin, grid.boundsMax, grid.boundsMin};
    g.walkableIndices = {0, 1, 2};
    TiledBake bake(settings_, g);
    bake.useGrid(grid);
    return bake.tilesUnder(min, max);
}

// Pairs outside the grid are skipped, so `out` may be shorter than `which`; a pair listed twice is
// baked twice. After a failure the entries remain, without data.
bool NavMeshBuilder::buildTiles(const NavMeshGeometry& geometry, const NavMeshGrid& grid,
                                const std::vector<std::pair<int, int>>& which,
                                std::vector<NavMeshTile>& out, std::string& error) const {
    out.clear();
    std::vector<std::size_t> indices;
    for (const auto& [x, z] : which) {
        if (x >= 0 && z >= 0 && x < grid.tilesX && z < grid.tilesZ) {
            // Both lists grow together, which lets the results be matched by position at the end.
            indices.push_back(static_cast<std::size_t>(z * grid.tilesX + x));
            out.push_back(NavMeshTile{.x = x, .z = z, .data = {}, .polygons = 0});
        }
    }
    // The entries are already in place with no data, so a caller can still tell which tiles have
    // become empty.
    if (!geometry.hasWalkableSurface()) {
        return true;
    }
    TiledBake bake(settings_, geometry);
    bake.useGrid(grid);
    std::vector<std::vector<unsigned char>> blobs;
    std::vector<int> polyCounts;
    if (!bake.bakeTiles(indices, blobs, polyCounts, error)) {
        return false;
    }
    for (std::size_t k = 0; k < out.size(); ++k) {
        out[k].data = std::move(blobs[k]);
        out[k].polygons = polyCounts[k];
    }
    return true;
}

} // namespace canopy

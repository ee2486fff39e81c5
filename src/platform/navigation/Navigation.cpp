#include "platform/navigation/Navigation.hpp"

#include "platform/navigation/NavMeshAgent.hpp"
#include "platform/navigation/NavMeshCache.hpp"
#include "platform/navigation/NavMeshObstacle.hpp"
#include "platform/navigation/NavMeshSurface.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/scene/Runtime.hpp"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <unordered_set>

namespace canopy {

namespace {

constexpr int kMaxSearchNodes = 4096;
constexpr int kMaxPathPolys = 2048;
constexpr int kMaxStraightCorners = 512;
constexpr int kMaxCorridorCorners = 32;
constexpr int kMinCrowdCapacity = 32;
/// An agent this close to its path's end has arrived even with a stopping distance of 0.
constexpr float kArrivalTolerance = 0.05f;
/// A destination that moves less than this keeps its path and only bends its end.
constexpr float kSlideLimit = 2.0f;
/// Moves of an agent's object by others up to this far keep its path; farther ones re-place it.
constexpr float kNudgeLimit = 1.0f;
constexpr float kMoveEpsilon = 1e-3f;
/// Below this speed an agent keeps its heading.
constexpr float kTurnMinSpeed = 0.1f;

struct MeshFree {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
struct QueryFree {
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};
struct CrowdFree {
    void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
};

Vector3 fromDetour(const float* v) {
    return {v[0], v[1], v[2]};
}
void toDetour(Vector3 v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

/// Appends a collider's triangles, checked: the collider's own numbering is not trusted.
void appendCollider(const Collider& collider, NavMeshGeometry& g, std::vector<int>& indices) {
    std::vector<Vector3> vertices;
    std::vector<int> local;
    collider.appendWorldTriangles(vertices, local);
    const int base = static_cast<int>(g.vertices.size());
    const int count = static_cast<int>(vertices.size());
    for (const Vector3& v : vertices) {
        g.vertices.push_back(
            std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) ? v : Vector3());
    }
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

/// Grows `min`/`max` by the triangles appended from `first` on; false when there were none.
bool growBounds(const NavMeshGeometry& g, const std::vector<int>& indices, std::size_t first,
                Vector3& min, Vector3& max) {
    for (std::size_t i = first; i < indices.size(); ++i) {
        const Vector3 v = g.vertices[static_cast<std::size_t>(indices[i])];
        min = {std::min(min.x, v.x), std::min(min.y, v.y), std::min(min.z, v.z)};
        max = {std::max(max.x, v.x), std::max(max.y, v.y), std::max(max.z, v.z)};
    }
    return first < indices.size();
}

constexpr float kHuge = 1e30f;

} // namespace

struct Navigation::Detour {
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

    dtPolyRef nearest(Vector3 point, const float* half, Vector3& onMesh) const {
        float p[3], n[3];
        toDetour(point, p);
        dtPolyRef ref = 0;
        if (dtStatusFailed(query->findNearestPoly(p, half, &filter, &ref, n))) {
            return 0;
        }
        onMesh = fromDetour(n);
        return ref;
    }
};

Navigation::Navigation(Runtime& runtime, NavMeshBakeSettings settings)
    : runtime_(runtime), settings_(settings), detour_(std::make_unique<Detour>()) {}

Navigation::~Navigation() = default;

bool Navigation::isReady() const {
    return detour_->crowd && detour_->polygons > 0;
}

dtCrowd* Navigation::detourCrowd() const {
    return detour_->crowd.get();
}

void Navigation::sceneLoaded(Scene& /*scene*/) {
    // The old level's mesh must not steer the new level's agents, even for one frame.
    dropMesh();
    bakePending_ = true;
}

void Navigation::endFrame() {
    if (bakePending_) {
        bake();
    } else if (!changed_.empty()) {
        rebakeChangedTiles();
    }
}

void Navigation::obstacleChanged(const NavMeshObstacle& obstacle, bool carving) {
    if (bakePending_ || !isReady()) {
        return; // The next whole bake reads the obstacle as it then is.
    }
    if (!carving) {
        const auto it = carved_.find(&obstacle);
        if (it != carved_.end()) {
            changed_.push_back(it->second);
            carved_.erase(it);
        }
        return;
    }
    NavMeshGeometry g;
    Area area{{kHuge, kHuge, kHuge}, {-kHuge, -kHuge, -kHuge}};
    bool any = false;
    for (const Collider* c : collidersOf(obstacle)) {
        if (counts(*c)) {
            const std::size_t first = g.obstacleIndices.size();
            appendCollider(*c, g, g.obstacleIndices);
            any = growBounds(g, g.obstacleIndices, first, area.min, area.max) || any;
        }
    }
    if (any) {
        changed_.push_back(area);
    }
}

// ---------------------------------------------------------------------------------------
// Baking.

NavMeshGeometry Navigation::gatherGeometry() {
    NavMeshGeometry g;
    std::unordered_set<const Collider*> taken;
    carved_.clear();
    for (const NavMeshObstacle* o : runtime_.findComponents<NavMeshObstacle>()) {
        if (!o->isActiveAndEnabled()) {
            continue;
        }
        Area area{{kHuge, kHuge, kHuge}, {-kHuge, -kHuge, -kHuge}};
        bool any = false;
        for (const Collider* c : collidersOf(*o)) {
            if (counts(*c) && taken.insert(c).second) {
                const std::size_t first = g.obstacleIndices.size();
                g.obstacleStarts.push_back(static_cast<int>(first));
                appendCollider(*c, g, g.obstacleIndices);
                any = growBounds(g, g.obstacleIndices, first, area.min, area.max) || any;
            }
        }
        if (any) {
            carved_[o] = area;
        }
    }
    for (const NavMeshSurface* s : runtime_.findComponents<NavMeshSurface>()) {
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
    return g;
}

bool Navigation::loadTiles(NavMeshTiles& tiles) {
    Detour& d = *detour_;
    d.tiles = std::move(tiles);
    dtNavMeshParams params{};
    toDetour(d.tiles.origin, params.orig);
    params.tileWidth = d.tiles.tileWorldSize;
    params.tileHeight = d.tiles.tileWorldSize;
    params.maxTiles = d.tiles.maxTiles;
    params.maxPolys = d.tiles.maxPolysPerTile;
    d.mesh.reset(dtAllocNavMesh());
    if (!d.mesh || dtStatusFailed(d.mesh->init(&params))) {
        dropMesh();
        return false;
    }
    d.polygons = 0;
    for (auto& tile : d.tiles.tiles) {
        if (dtStatusFailed(
                d.mesh->addTile(tile.data(), static_cast<int>(tile.size()), 0, 0, nullptr))) {
            dropMesh();
            return false;
        }
        dtMeshHeader header;
        std::memcpy(&header, tile.data(), sizeof header);
        d.polygons += header.polyCount;
    }
    d.query.reset(dtAllocNavMeshQuery());
    if (!d.query || dtStatusFailed(d.query->init(d.mesh.get(), kMaxSearchNodes))) {
        dropMesh();
        return false;
    }
    const float r = settings_.agentRadius;
    d.extents[0] = d.extents[2] = std::max(2.0f, r * 4);
    d.extents[1] = std::max(4.0f, settings_.agentHeight * 2);
    return true;
}

bool Navigation::bake() {
    const auto started = std::chrono::steady_clock::now();
    bakePending_ = false;
    changed_.clear();
    const NavMeshGeometry geometry = gatherGeometry();
    dropMesh();
    grid_ = NavMeshBuilder(settings_).gridOf(geometry);
    stats_.lastCacheFile.clear();
    stats_.tileCount = 0;
    if (!geometry.hasWalkableSurface()) {
        return false;
    }
    const std::uint64_t key = NavMeshCache::keyOf(geometry, settings_);
    stats_.lastKey = key;
    const RuntimeOptions& options = runtime_.options();
    const NavMeshCache cache(!options.navMeshCacheDir.empty() ? options.navMeshCacheDir
                             : options.dataDir.empty()        ? std::filesystem::path()
                                                              : options.dataDir / "navmesh");
    std::string problem;
    NavMeshTiles tiles;
    bool ready = cache.load(key, tiles, problem) && loadTiles(tiles);
    if (ready) {
        ++stats_.cacheLoads;
    } else {
        if (!problem.empty()) {
            ++stats_.cacheRejects;
            runtime_.log().info("Navigation: ignoring " + cache.fileFor(key).string() + " (" +
                                problem + "); baking again");
        }
        std::string error;
        if (!NavMeshBuilder(settings_).build(geometry, tiles, error)) {
            runtime_.log().error("Navigation: " + error);
            return false;
        }
        ++stats_.builds;
        if (cache.enabled() && !cache.store(key, tiles, problem)) {
            runtime_.log().error("Navigation: cannot cache the baked mesh: " + problem);
        }
        if (!loadTiles(tiles)) {
            runtime_.log().error("Navigation: Detour refused the baked mesh");
            return false;
        }
    }
    if (cache.enabled()) {
        stats_.lastCacheFile = cache.fileFor(key);
    }
    stats_.tileCount = static_cast<int>(detour_->tiles.tiles.size());
    rebuildCrowd(kMinCrowdCapacity, settings_.agentRadius);
    stats_.lastBakeMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    return isReady();
}

bool Navigation::rebakeChangedTiles() {
    const auto started = std::chrono::steady_clock::now();
    const std::vector<Area> areas = std::move(changed_);
    changed_.clear();
    if (!isReady() || areas.empty()) {
        return false;
    }
    const NavMeshBuilder builder(settings_);
    std::vector<std::pair<int, int>> which;
    for (const Area& a : areas) {
        for (const auto& tile : builder.tilesUnder(grid_, a.min, a.max)) {
            if (std::find(which.begin(), which.end(), tile) == which.end()) {
                which.push_back(tile);
            }
        }
    }
    const NavMeshGeometry geometry = gatherGeometry();
    std::vector<NavMeshTile> tiles;
    std::string error;
    if (!builder.buildTiles(geometry, grid_, which, tiles, error)) {
        runtime_.log().error("Navigation: " + error);
        return false;
    }
    for (const NavMeshTile& t : tiles) {
        if (t.polygons > detour_->tiles.maxPolysPerTile) {
            // The mesh's polygon numbering has no room for the new tile: bake it whole.
            return bake();
        }
    }
    if (!replaceTiles(tiles)) {
        runtime_.log().error("Navigation: Detour refused a re-baked tile; baking again");
        return bake();
    }
    ++stats_.tileRebakes;
    stats_.lastRebakeTiles = static_cast<int>(tiles.size());
    stats_.tileCount = static_cast<int>(detour_->tiles.tiles.size());
    stats_.lastRebakeMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    return isReady();
}

bool Navigation::replaceTiles(std::vector<NavMeshTile>& tiles) {
    Detour& d = *detour_;
    // The agents leave the crowd first: their corridors run through the tiles replaced.
    // They keep their destinations and are placed again in the next animation pass.
    const int capacity = std::max(d.crowdCapacity, kMinCrowdCapacity);
    const float radius = std::max(d.crowdRadius, settings_.agentRadius);
    for (NavMeshAgent* a : agents_) {
        unplace(*a);
    }
    d.crowd.reset();
    auto headerOf = [](const std::vector<unsigned char>& blob) {
        dtMeshHeader header;
        std::memcpy(&header, blob.data(), sizeof header);
        return header;
    };
    for (NavMeshTile& t : tiles) {
        if (const dtTileRef ref = d.mesh->getTileRefAt(t.x, t.z, 0)) {
            d.mesh->removeTile(ref, nullptr, nullptr);
            std::erase_if(d.tiles.tiles, [&](const std::vector<unsigned char>& blob) {
                const dtMeshHeader h = headerOf(blob);
                return h.x == t.x && h.y == t.z;
            });
        }
        if (t.data.empty()) {
            continue;
        }
        // Detour reads the tile in place; a buffer moved between vectors keeps its address.
        d.tiles.tiles.push_back(std::move(t.data));
        std::vector<unsigned char>& blob = d.tiles.tiles.back();
        if (dtStatusFailed(
                d.mesh->addTile(blob.data(), static_cast<int>(blob.size()), 0, 0, nullptr))) {
            d.tiles.tiles.pop_back();
            return false;
        }
    }
    d.polygons = 0;
    for (const auto& blob : d.tiles.tiles) {
        d.polygons += headerOf(blob).polyCount;
    }
    rebuildCrowd(capacity, radius);
    return true;
}

void Navigation::dropMesh() {
    for (NavMeshAgent* a : agents_) {
        unplace(*a);
    }
    Detour& d = *detour_;
    d.crowd.reset();
    d.query.reset();
    d.mesh.reset();
    d.tiles = NavMeshTiles{};
    d.polygons = 0;
    d.crowdCapacity = 0;
    changed_.clear();
}

void Navigation::rebuildCrowd(int capacity, float maxRadius) {
    for (NavMeshAgent* a : agents_) {
        unplace(*a);
    }
    Detour& d = *detour_;
    d.crowd.reset(dtAllocCrowd());
    if (!d.crowd || !d.crowd->init(capacity, maxRadius, d.mesh.get())) {
        runtime_.log().error("Navigation: cannot set up the crowd for " + std::to_string(capacity) +
                             " agents");
        d.crowd.reset();
        return;
    }
    dtObstacleAvoidanceParams avoid = *d.crowd->getObstacleAvoidanceParams(0);
    // Medium quality: good enough for melee crowds, a fraction of the default's cost.
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 2;
    d.crowd->setObstacleAvoidanceParams(0, &avoid);
    d.crowdCapacity = capacity;
    d.crowdRadius = maxRadius;
}

// ---------------------------------------------------------------------------------------
// Queries.

std::optional<Vector3> Navigation::samplePosition(Vector3 point, float maxDistance) const {
    if (!isReady()) {
        return std::nullopt;
    }
    const float half[3] = {maxDistance, maxDistance, maxDistance};
    Vector3 onMesh;
    if (!detour_->nearest(point, half, onMesh) || distance(point, onMesh) > maxDistance) {
        return std::nullopt;
    }
    return onMesh;
}

NavPathStatus Navigation::findPath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) const {
    corners.clear();
    if (!isReady()) {
        return NavPathStatus::Invalid;
    }
    const Detour& d = *detour_;
    Vector3 start, end;
    const dtPolyRef startRef = d.nearest(from, d.extents, start);
    const dtPolyRef endRef = d.nearest(to, d.extents, end);
    if (!startRef || !endRef) {
        return NavPathStatus::Invalid;
    }
    float s[3], e[3];
    toDetour(start, s);
    toDetour(end, e);
    std::vector<dtPolyRef> polys(kMaxPathPolys);
    int count = 0;
    d.query->findPath(startRef, endRef, s, e, &d.filter, polys.data(), &count, kMaxPathPolys);
    if (count == 0) {
        return NavPathStatus::Invalid;
    }
    const bool partial = polys[static_cast<std::size_t>(count - 1)] != endRef;
    if (partial) {
        d.query->closestPointOnPoly(polys[static_cast<std::size_t>(count - 1)], e, e, nullptr);
    }
    std::vector<float> straight(kMaxStraightCorners * 3);
    int n = 0;
    d.query->findStraightPath(s, e, polys.data(), count, straight.data(), nullptr, nullptr, &n,
                              kMaxStraightCorners);
    for (int i = 0; i < n; ++i) {
        corners.push_back(fromDetour(&straight[static_cast<std::size_t>(i) * 3]));
    }
    return partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

float Navigation::pathLength(const NavMeshAgent& agent) const {
    dtCrowdAgent* ag = detour_->crowd->getEditableAgent(agent.crowdIndex_);
    float verts[kMaxCorridorCorners * 3];
    unsigned char flags[kMaxCorridorCorners];
    dtPolyRef polys[kMaxCorridorCorners];
    const int n = ag->corridor.findCorners(verts, flags, polys, kMaxCorridorCorners,
                                           detour_->query.get(), &detour_->filter);
    Vector3 at = fromDetour(ag->npos);
    float total = 0;
    for (int i = 0; i < n; ++i) {
        const Vector3 c = fromDetour(&verts[i * 3]);
        total += distance(at, c);
        at = c;
    }
    if (n == 0 || !(flags[n - 1] & DT_STRAIGHTPATH_END)) {
        total += distance(at, fromDetour(ag->corridor.getTarget()));
    }
    return total;
}

float Navigation::remainingDistance(const NavMeshAgent& agent) const {
    if (!agent.hasDestination_) {
        return 0;
    }
    switch (agent.route_) {
    case NavMeshAgent::Route::None:
        return 0;
    case NavMeshAgent::Route::Pending:
    case NavMeshAgent::Route::Failed:
        return NavMeshAgent::kInfinity;
    case NavMeshAgent::Route::Arrived:
        return agent.crowdIndex_ >= 0
                   ? distance(fromDetour(detour_->crowd->getAgent(agent.crowdIndex_)->npos),
                              agent.pathEnd_)
                   : 0;
    case NavMeshAgent::Route::Valid:
        return agent.crowdIndex_ >= 0 ? pathLength(agent) : NavMeshAgent::kInfinity;
    }
    return NavMeshAgent::kInfinity;
}

// ---------------------------------------------------------------------------------------
// Agents.

void Navigation::addAgent(NavMeshAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) {
        agents_.push_back(&agent);
    }
}

void Navigation::removeAgent(NavMeshAgent& agent) {
    unplace(agent);
    std::erase(agents_, &agent);
}

bool Navigation::warp(NavMeshAgent& agent, Vector3 position) {
    if (!isReady()) {
        return false;
    }
    Vector3 onMesh;
    if (!detour_->nearest(position - Vector3(0, agent.baseOffset, 0), detour_->extents, onMesh)) {
        return false;
    }
    unplace(agent);
    agent.transform().setPosition(onMesh + Vector3(0, agent.baseOffset, 0));
    return place(agent);
}

void Navigation::unplace(NavMeshAgent& agent) {
    if (agent.crowdIndex_ >= 0 && detour_->crowd) {
        detour_->crowd->removeAgent(agent.crowdIndex_);
    }
    agent.crowdIndex_ = -1;
    agent.velocity_ = Vector3();
    agent.placementFailed_ = false;
    if (agent.hasDestination_) {
        agent.route_ = NavMeshAgent::Route::Pending;
        agent.destinationChanged_ = true;
    }
}

bool Navigation::place(NavMeshAgent& agent) {
    Detour& d = *detour_;
    const Vector3 feet = agent.transform().position() - Vector3(0, agent.baseOffset, 0);
    if (agent.placementFailed_ && (feet - agent.placementTried_).sqrMagnitude() < kMoveEpsilon) {
        return false;
    }
    const float half[3] = {std::max(1.0f, agent.radius * 2), std::max(2.0f, agent.height),
                           std::max(1.0f, agent.radius * 2)};
    Vector3 onMesh;
    int index = -1;
    if (d.nearest(feet, half, onMesh)) {
        float p[3];
        toDetour(onMesh, p);
        dtCrowdAgentParams params{};
        params.radius = agent.radius;
        params.height = agent.height;
        params.maxAcceleration = agent.acceleration;
        params.maxSpeed = agent.isStopped ? 0 : agent.speed;
        params.collisionQueryRange = agent.radius * 12;
        params.pathOptimizationRange = agent.radius * 30;
        params.separationWeight = 2;
        params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS |
                             DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE |
                             DT_CROWD_SEPARATION;
        params.userData = &agent;
        index = d.crowd->addAgent(p, &params);
    }
    if (index < 0) {
        agent.placementFailed_ = true;
        agent.placementTried_ = feet;
        return false;
    }
    agent.crowdIndex_ = index;
    agent.placementFailed_ = false;
    agent.lastWritten_ = agent.transform().position();
    agent.appliedSpeed_ = agent.isStopped ? 0 : agent.speed;
    agent.appliedAcceleration_ = agent.acceleration;
    agent.appliedRadius_ = agent.radius;
    agent.appliedHeight_ = agent.height;
    agent.brakeSpeed_ = NavMeshAgent::kInfinity;
    if (agent.hasDestination_) {
        agent.route_ = NavMeshAgent::Route::Pending;
        agent.destinationChanged_ = true;
    }
    return true;
}

void Navigation::syncParameters(NavMeshAgent& agent) {
    const float top = agent.isStopped ? 0 : std::min(agent.speed, agent.brakeSpeed_);
    if (top == agent.appliedSpeed_ && agent.acceleration == agent.appliedAcceleration_ &&
        agent.radius == agent.appliedRadius_ && agent.height == agent.appliedHeight_) {
        return;
    }
    dtCrowdAgentParams params = detour_->crowd->getAgent(agent.crowdIndex_)->params;
    params.maxSpeed = top;
    params.maxAcceleration = agent.acceleration;
    params.radius = agent.radius;
    params.height = agent.height;
    params.collisionQueryRange = agent.radius * 12;
    params.pathOptimizationRange = agent.radius * 30;
    detour_->crowd->updateAgentParameters(agent.crowdIndex_, &params);
    agent.appliedSpeed_ = top;
    agent.appliedAcceleration_ = agent.acceleration;
    agent.appliedRadius_ = agent.radius;
    agent.appliedHeight_ = agent.height;
}

void Navigation::submitDestination(NavMeshAgent& agent) {
    Detour& d = *detour_;
    agent.destinationChanged_ = false;
    const int index = agent.crowdIndex_;
    if (!agent.hasDestination_) {
        d.crowd->resetMoveTarget(index);
        agent.route_ = NavMeshAgent::Route::None;
        return;
    }
    Vector3 end;
    const dtPolyRef ref = d.nearest(agent.destination_, d.extents, end);
    if (!ref) {
        d.crowd->resetMoveTarget(index);
        agent.route_ = NavMeshAgent::Route::Failed;
        return;
    }
    float target[3];
    toDetour(end, target);
    dtCrowdAgent* ag = d.crowd->getEditableAgent(index);
    if (distance(fromDetour(ag->npos), end) <=
        std::max(agent.stoppingDistance, kArrivalTolerance)) {
        const float still[3] = {0, 0, 0};
        d.crowd->requestMoveVelocity(index, still);
        agent.route_ = NavMeshAgent::Route::Arrived;
        agent.pathEnd_ = end;
        return;
    }
    // A destination that only moved a little (a chased player) bends the end of the path
    // it has instead of searching again; a fresh search every frame would never finish.
    if (agent.route_ == NavMeshAgent::Route::Valid &&
        ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
        distance(end, agent.pathEnd_) <= kSlideLimit &&
        ag->corridor.moveTargetPosition(target, d.query.get(), &d.filter) &&
        ag->corridor.getLastPoly() == ref) {
        const Vector3 reached = fromDetour(ag->corridor.getTarget());
        if (distance(reached, end) <= kArrivalTolerance) {
            dtVcopy(ag->targetPos, ag->corridor.getTarget());
            ag->targetRef = ref;
            agent.pathEnd_ = reached;
            return;
        }
    }
    d.crowd->requestMoveTarget(index, ref, target);
    agent.route_ = NavMeshAgent::Route::Pending;
    agent.pathEnd_ = end;
    agent.brakeSpeed_ = NavMeshAgent::kInfinity;
}

void Navigation::followUp(NavMeshAgent& agent, float dt) {
    const dtCrowdAgent* ag = detour_->crowd->getAgent(agent.crowdIndex_);
    const Vector3 at = fromDetour(ag->npos);
    agent.velocity_ = fromDetour(ag->vel);

    using Route = NavMeshAgent::Route;
    if (agent.route_ == Route::Pending || agent.route_ == Route::Valid) {
        switch (ag->targetState) {
        case DT_CROWDAGENT_TARGET_VALID:
            agent.route_ = Route::Valid;
            agent.pathEnd_ = fromDetour(ag->corridor.getTarget());
            break;
        case DT_CROWDAGENT_TARGET_FAILED:
            agent.route_ = Route::Failed;
            break;
        case DT_CROWDAGENT_TARGET_NONE:
            agent.route_ = Route::None;
            break;
        default:
            agent.route_ = Route::Pending;
            break;
        }
    }
    if (agent.route_ == Route::Valid) {
        const float accel = std::max(agent.acceleration, 1e-3f);
        const float brakeRange =
            agent.stoppingDistance + agent.speed * agent.speed / (2 * accel) + agent.radius;
        float brake = NavMeshAgent::kInfinity;
        if (distance(at, agent.pathEnd_) <= brakeRange) {
            const float left = pathLength(agent);
            if (left <= std::max(agent.stoppingDistance, kArrivalTolerance)) {
                const float still[3] = {0, 0, 0};
                detour_->crowd->requestMoveVelocity(agent.crowdIndex_, still);
                agent.route_ = Route::Arrived;
            } else {
                // Brake so as to come to rest where the stopping distance begins.
                brake = std::sqrt(2 * accel * (left - agent.stoppingDistance));
            }
        }
        agent.brakeSpeed_ = brake;
        syncParameters(agent);
    }

    Transform& t = agent.transform();
    const Vector3 position = at + Vector3(0, agent.baseOffset, 0);
    const Vector3 flat(agent.velocity_.x, 0, agent.velocity_.z);
    const bool turning = agent.angularSpeed > 0 && flat.magnitude() > kTurnMinSpeed;
    const bool moved = (position - agent.lastWritten_).sqrMagnitude() > 1e-10f;
    if (turning) {
        const Quaternion heading = Quaternion::rotateTowards(
            t.rotation(), Quaternion::lookRotation(flat), agent.angularSpeed * dt);
        t.setPositionAndRotation(position, heading);
    } else if (moved) {
        t.setPosition(position);
    }
    if (turning || moved) {
        agent.lastWritten_ = t.position();
    }
}

void Navigation::animate(double deltaTime) {
    if (!isReady()) {
        return;
    }
    Detour& d = *detour_;
    float widest = settings_.agentRadius;
    for (const NavMeshAgent* a : agents_) {
        widest = std::max(widest, a->radius);
    }
    if (static_cast<int>(agents_.size()) > d.crowdCapacity || widest > d.crowdRadius) {
        int capacity = std::max(d.crowdCapacity, kMinCrowdCapacity);
        while (capacity < static_cast<int>(agents_.size())) {
            capacity *= 2;
        }
        rebuildCrowd(capacity, widest);
        if (!d.crowd) {
            return;
        }
    }
    for (NavMeshAgent* a : agents_) {
        if (a->isDestroyRequested()) {
            continue;
        }
        if (a->crowdIndex_ >= 0) {
            // Someone else moved the object (a teleport, a physics body): follow it.
            const Vector3 now = a->transform().position();
            const Vector3 shift = now - a->lastWritten_;
            if (shift.sqrMagnitude() > kMoveEpsilon * kMoveEpsilon) {
                dtCrowdAgent* ag = d.crowd->getEditableAgent(a->crowdIndex_);
                float p[3];
                toDetour(now - Vector3(0, a->baseOffset, 0), p);
                if (shift.magnitude() <= kNudgeLimit &&
                    ag->corridor.movePosition(p, d.query.get(), &d.filter)) {
                    dtVcopy(ag->npos, ag->corridor.getPos());
                    a->lastWritten_ = now;
                } else {
                    unplace(*a);
                }
            }
        }
        if (a->crowdIndex_ < 0 && !place(*a)) {
            continue;
        }
        if (a->destinationChanged_) {
            submitDestination(*a);
        }
        syncParameters(*a);
    }
    const auto dt = static_cast<float>(deltaTime);
    if (dt <= 0) {
        return;
    }
    d.crowd->update(dt, nullptr);
    for (NavMeshAgent* a : agents_) {
        if (a->crowdIndex_ >= 0 && !a->isDestroyRequested()) {
            followUp(*a, dt);
        }
    }
}

} // namespace canopy

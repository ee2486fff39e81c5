/*
 * Keeps the navigation mesh in step with the scene and moves the agents over it with Detour's
 * crowd. Scene loads and obstacle changes are only noted, and endFrame answers them with one whole
 * bake or a bake of the touched tiles. animate carries data both ways: it takes object moves,
 * parameters and destinations into the crowd, advances it, then writes positions and headings
 * back. An agent's crowdIndex_ means something only in the present crowd, so agents are unplaced
 * before a crowd goes; they keep their destinations, and animate places them again.
 */
#include "platform/navigation/Navigation.hpp"

#include "platform/navigation/DetourMesh.hpp"
#include "platform/navigation/NavMeshAgent.hpp"
#include "platform/navigation/NavMeshCache.hpp"
#include "platform/scene/Runtime.hpp"

#include <DetourCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace canopy {

using platform::fromDetour;
using platform::toDetour;

namespace {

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

} // namespace

Navigation::Navigation(Runtime& runtime, NavMeshBakeSettings settings)
    : runtime_(runtime), settings_(settings), detour_(std::make_unique<platform::DetourMesh>()) {}

Navigation::~Navigation() = default;

// A mesh without polygons counts as not ready even if a crowd exists. Queries, warp and animate
// test this first, so past that test they can use the crowd pointer.
bool Navigation::isReady() const {
    return detour_->crowd && detour_->polygons > 0;
}

dtCrowd* Navigation::detourCrowd() const {
    return detour_->crowd.get();
}

void Navigation::sceneLoaded(Scene& /*scene*/) {
    // The old level's mesh must not steer the new level's agents, even for one frame.
    dropMesh();
    // Baking waits for endFrame, so several scenes loaded in one frame cost a single bake.
    bakePending_ = true;
}

void Navigation::endFrame() {
    // A whole bake covers all pending tile changes and clears them, so the two are never both
    // needed.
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
        // The box comes from the last gather and not from areaOf, because an obstacle that is
        // going may have no active collider left to measure.
        const auto it = carved_.find(&obstacle);
        if (it != carved_.end()) {
            changed_.push_back(it->second);
            carved_.erase(it);
        }
        return;
    }
    if (const std::optional<NavMeshArea> area = NavMeshSources::areaOf(obstacle)) {
        // The newcomer is not entered in carved_ here; the gather in rebakeChangedTiles does that.
        // If it goes again before then, its box is already in changed_ and the tiles are still
        // rebuilt.
        changed_.push_back(*area);
    }
}

// ---------------------------------------------------------------------------------------
// Baking.

bool Navigation::loadTiles(NavMeshTiles& tiles) {
    if (!detour_->load(tiles, settings_)) {
        // A refused mesh is cleared altogether, so isReady reports false instead of agents walking
        // on leftovers.
        dropMesh();
        return false;
    }
    return true;
}

bool Navigation::bake() {
    const auto started = std::chrono::steady_clock::now();
    bakePending_ = false;
    changed_.clear();
    const NavMeshGeometry geometry = NavMeshSources::gather(runtime_, carved_);
    // Dropped before the test for walkable ground, so a scene without any ends up with no mesh and
    // not with the old one.
    dropMesh();
    // Kept for rebakeChangedTiles, which must cut its tiles on the same grid as this mesh or they
    // would not fit their neighbours.
    grid_ = NavMeshBuilder(settings_).gridOf(geometry);
    stats_.lastCacheFile.clear();
    stats_.tileCount = 0;
    if (!geometry.hasWalkableSurface()) {
        return false;
    }
    const std::uint64_t key = NavMeshCache::keyOf(geometry, settings_);
    stats_.lastKey = key;
    const RuntimeOptions& options = runtime_.options();
    // An explicit cache directory wins, then "navmesh" under the data directory; with neither, the
    // path is empty and the cache is off.
    const NavMeshCache cache(!options.navMeshCacheDir.empty() ? options.navMeshCacheDir
                             : options.dataDir.empty()        ? std::filesystem::path()
                                                              : options.dataDir / "navmesh");
    std::string problem;
    NavMeshTiles tiles;
    // Both steps must succeed: a file may pass the cache's checks and still be refused by Detour,
    // and then the mesh is built as if there were no file.
    bool ready = cache.load(key, tiles, problem) && loadTiles(tiles);
    if (ready) {
        ++stats_.cacheLoads;
    } else {
        // `problem` is empty when there was simply no file, so a first bake is not counted or
        // logged as a reject.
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
        // A failed store is only logged: the tiles in memory are complete, and the next run merely
        // has to build them again.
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
    // The crowd starts small; animate enlarges it once there are more agents or a wider one than
    // it was made for.
    rebuildCrowd(kMinCrowdCapacity, settings_.agentRadius);
    stats_.lastBakeMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    return isReady();
}

bool Navigation::rebakeChangedTiles() {
    const auto started = std::chrono::steady_clock::now();
    // Taken out before any return, so a failed re-bake is not tried again each frame.
    const std::vector<NavMeshArea> areas = std::move(changed_);
    changed_.clear();
    if (!isReady() || areas.empty()) {
        return false;
    }
    const NavMeshBuilder builder(settings_);
    std::vector<std::pair<int, int>> which;
    for (const NavMeshArea& a : areas) {
        for (const auto& tile : builder.tilesUnder(grid_, a.min, a.max)) {
            // Boxes may share tiles: if one covers (0,0) and (1,0) and another (1,0) and (1,1),
            // three tiles are built, not four.
            if (std::find(which.begin(), which.end(), tile) == which.end()) {
                which.push_back(tile);
            }
        }
    }
    // Reads the whole scene although few tiles are built, and refills carved_ on the way, so
    // obstacles that have just come have their boxes on record for when they go.
    const NavMeshGeometry geometry = NavMeshSources::gather(runtime_, carved_);
    std::vector<NavMeshTile> tiles;
    std::string error;
    if (!builder.buildTiles(geometry, grid_, which, tiles, error)) {
        runtime_.log().error("Navigation: " + error);
        return false;
    }
    // All tiles are checked before the first is replaced. With room for 128 polygons per tile, one
    // tile of 130 sends the whole mesh back to bake.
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
    platform::DetourMesh& d = *detour_;
    // The agents leave the crowd first: their corridors run through the tiles replaced.
    // They keep their destinations and are placed again in the next animation pass.
    const int capacity = std::max(d.crowdCapacity, kMinCrowdCapacity);
    // Both sizes are at least those of the old crowd, so animate need not enlarge it again for the
    // same agents.
    const float radius = std::max(d.crowdRadius, settings_.agentRadius);
    for (NavMeshAgent* a : agents_) {
        unplace(*a);
    }
    d.crowd.reset();
    // On failure the crowd is already gone and isReady is false, so the caller has to bake again,
    // as rebakeChangedTiles does.
    if (!d.replaceTiles(tiles)) {
        return false;
    }
    rebuildCrowd(capacity, radius);
    return true;
}

void Navigation::dropMesh() {
    // Must come before clear: unplace takes each agent out of a crowd that still exists. Pending
    // areas go too, as there are no tiles left for them to change.
    for (NavMeshAgent* a : agents_) {
        unplace(*a);
    }
    detour_->clear();
    changed_.clear();
}

void Navigation::rebuildCrowd(int capacity, float maxRadius) {
    // Indices from the old crowd would point at empty or foreign slots in the new one. If setting
    // it up fails, the agents stay unplaced.
    for (NavMeshAgent* a : agents_) {
        unplace(*a);
    }
    if (!detour_->rebuildCrowd(capacity, maxRadius)) {
        runtime_.log().error("Navigation: cannot set up the crowd for " + std::to_string(capacity) +
                             " agents");
    }
}

// ---------------------------------------------------------------------------------------
// Queries.

std::optional<Vector3> Navigation::samplePosition(Vector3 point, float maxDistance) const {
    if (!isReady()) {
        return std::nullopt;
    }
    return detour_->samplePosition(point, maxDistance);
}

NavPathStatus Navigation::findPath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) const {
    corners.clear();
    if (!isReady()) {
        return NavPathStatus::Invalid;
    }
    return detour_->findPath(from, to, corners);
}

float Navigation::remainingDistance(const NavMeshAgent& agent) const {
    if (!agent.hasDestination_) {
        return 0;
    }
    // Pending and failed routes answer infinity, so a caller waiting for a small distance does not
    // take them for an arrival. An arrived agent is measured in a straight line, since its path
    // target was given up when it was told to stand still.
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
        return agent.crowdIndex_ >= 0 ? detour_->corridorLength(agent.crowdIndex_)
                                      : NavMeshAgent::kInfinity;
    }
    return NavMeshAgent::kInfinity;
}

// ---------------------------------------------------------------------------------------
// Agents.

void Navigation::addAgent(NavMeshAgent& agent) {
    // Adding twice has no effect. The agent enters the crowd only in the next animate, so this
    // works before there is a mesh.
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) {
        agents_.push_back(&agent);
    }
}

// Leaves the crowd before the list, because the crowd holds a pointer to the agent in userData.
void Navigation::removeAgent(NavMeshAgent& agent) {
    unplace(agent);
    std::erase(agents_, &agent);
}

bool Navigation::warp(NavMeshAgent& agent, Vector3 position) {
    if (!isReady()) {
        return false;
    }
    Vector3 onMesh;
    // Looks for the mesh at the feet, baseOffset below the object: with an offset of 1, an object
    // sent to height 3 searches around 2, and a hit at 1.9 puts it at 2.9. Nothing has changed yet
    // if the search fails.
    if (!detour_->nearest(position - Vector3(0, agent.baseOffset, 0), detour_->extents, onMesh)) {
        return false;
    }
    unplace(agent);
    agent.transform().setPosition(onMesh + Vector3(0, agent.baseOffset, 0));
    return place(agent);
}

// Can be called at any time, with or without a crowd or a place in it. Marking the destination as
// changed is what makes animate submit it again after placing, and clearing placementFailed_
// allows a new try at the same spot.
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
    platform::DetourMesh& d = *detour_;
    const Vector3 feet = agent.transform().position() - Vector3(0, agent.baseOffset, 0);
    // After a failure, the search is not repeated until the feet have moved or unplace has cleared
    // the flag; otherwise an agent off the mesh would cost a search in each pass.
    if (agent.placementFailed_ && (feet - agent.placementTried_).sqrMagnitude() < kMoveEpsilon) {
        return false;
    }
    // Half sizes of the search box, with a floor for small agents: radius 0.5 and height 1.8 give
    // 1, 2, 1, while radius 0.8 widens the sides to 1.6.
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
        // syncParameters uses the same factors, 12 and 30, and they must be changed together, or
        // an agent's ranges would shift at its first parameter change. Radius 0.5 gives 6 and 15.
        params.collisionQueryRange = agent.radius * 12;
        params.pathOptimizationRange = agent.radius * 30;
        params.separationWeight = 2;
        params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS |
                             DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE |
                             DT_CROWD_SEPARATION;
        params.userData = &agent;
        index = d.crowd->addAgent(p, &params);
    }
    // Covers both a spot with no mesh nearby and a crowd without a free slot.
    if (index < 0) {
        agent.placementFailed_ = true;
        agent.placementTried_ = feet;
        return false;
    }
    agent.crowdIndex_ = index;
    agent.placementFailed_ = false;
    // Records where the object stands, not the point on the mesh, so the next pass sees no outside
    // move, while followUp notices the difference and sets the object onto the mesh.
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
    // brakeSpeed_ is infinite unless followUp is slowing the agent, so normally the agent's own
    // speed is the limit.
    const float top = agent.isStopped ? 0 : std::min(agent.speed, agent.brakeSpeed_);
    if (top == agent.appliedSpeed_ && agent.acceleration == agent.appliedAcceleration_ &&
        agent.radius == agent.appliedRadius_ && agent.height == agent.appliedHeight_) {
        return;
    }
    // Starts from a copy of the current parameters, so the flags, separation weight and userData
    // set by place are kept.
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
    platform::DetourMesh& d = *detour_;
    agent.destinationChanged_ = false;
    const int index = agent.crowdIndex_;
    if (!agent.hasDestination_) {
        d.crowd->resetMoveTarget(index);
        agent.route_ = NavMeshAgent::Route::None;
        return;
    }
    Vector3 end;
    // The destination is first pulled onto the mesh. If no polygon is near enough, the route fails
    // and is tried again only when the destination changes or the agent is placed anew.
    const dtPolyRef ref = d.nearest(agent.destination_, d.extents, end);
    if (!ref) {
        d.crowd->resetMoveTarget(index);
        agent.route_ = NavMeshAgent::Route::Failed;
        return;
    }
    float target[3];
    toDetour(end, target);
    dtCrowdAgent* ag = d.crowd->getEditableAgent(index);
    // Already close enough: the agent is told to stand still and no path is searched. With
    // stopping distance 0 the limit is 0.05.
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
        // Moving the corridor's end can stop short at a mesh border, so the bend counts only if it
        // came within 0.05 of the wanted point; otherwise a real search follows.
        if (distance(reached, end) <= kArrivalTolerance) {
            // The crowd keeps its own record of the target, which has to match the bent corridor,
            // or a later replan would head for the old end.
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

// Runs after the crowd's update and turns the result into route state, braking and the object's
// transform.
void Navigation::followUp(NavMeshAgent& agent, float dt) {
    const dtCrowdAgent* ag = detour_->crowd->getAgent(agent.crowdIndex_);
    const Vector3 at = fromDetour(ag->npos);
    agent.velocity_ = fromDetour(ag->vel);

    using Route = NavMeshAgent::Route;
    // Arrived, Failed and None are left alone; in particular, the stand-still request behind
    // Arrived is not one of the target states handled below.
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
        // Speed 4, acceleration 8, stopping distance 0.5 and radius 0.5 give 0.5 + 16/16 + 0.5 =
        // 2. The straight line is never longer than the way along the path, so beyond this range
        // the corridor need not be measured.
        const float brakeRange =
            agent.stoppingDistance + agent.speed * agent.speed / (2 * accel) + agent.radius;
        float brake = NavMeshAgent::kInfinity;
        if (distance(at, agent.pathEnd_) <= brakeRange) {
            const float left = detour_->corridorLength(agent.crowdIndex_);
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
    // Height is left out so that agents on slopes turn without tilting.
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
        // Read back from the transform, so that any rounding in it is not taken for an outside
        // move in the next pass.
        agent.lastWritten_ = t.position();
    }
}

void Navigation::animate(double deltaTime) {
    if (!isReady()) {
        return;
    }
    platform::DetourMesh& d = *detour_;
    float widest = settings_.agentRadius;
    for (const NavMeshAgent* a : agents_) {
        widest = std::max(widest, a->radius);
    }
    if (static_cast<int>(agents_.size()) > d.crowdCapacity || widest > d.crowdRadius) {
        int capacity = std::max(d.crowdCapacity, kMinCrowdCapacity);
        // Doubles until all agents fit, 70 agents giving 32, 64, 128, so a growing group seldom
        // forces a rebuild. Rebuilding unplaces everyone, and the loop below places them again in
        // this same pass.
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
                // A shift of 0.4 drags the corridor's start along and keeps the path; a shift of
                // 5, or a drag that fails, takes the agent out, and the lines below place it at
                // its new position.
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
        // Comes after placing, which itself marks an existing destination as changed, so a newly
        // placed agent gets its target in the same pass.
        if (a->destinationChanged_) {
            submitDestination(*a);
        }
        syncParameters(*a);
    }
    const auto dt = static_cast<float>(deltaTime);
    // With no time passed, placements and destinations have still been taken in, but nothing
    // moves.
    if (dt <= 0) {
        return;
    }
    d.crowd->update(dt, nullptr);
    for (NavMeshAgent* a : agents_) {
        // Agents that could not be placed have no crowd entry to read, and those about to be
        // destroyed are left as they are.
        if (a->crowdIndex_ >= 0 && !a->isDestroyRequested()) {
            followUp(*a, dt);
        }
    }
}

} // namespace canopy

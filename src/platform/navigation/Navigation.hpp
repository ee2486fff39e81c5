#pragma once
// The navigation service: bakes the active scene's navigation mesh from colliders marked
// by NavMeshSurface (ground) and NavMeshObstacle (carved out), keeps baked meshes in the
// data directory, and moves the NavMeshAgent components over the mesh with a Detour crowd.
// Detour and Recast stay behind this header (only the forward-declared crowd leaks, for
// benchmarks that measure it directly).
//
// When: a scene load drops the old mesh and bakes the new one at the end of the first frame
// after the load (after that frame's destructions, so a level set-up that destroys the
// other levels' objects in its start step is baked without them); requestBake() asks for
// a bake at the end of the current frame, bake() bakes at once. An obstacle destroyed,
// deactivated or disabled in play re-opens its area, and one activated carves it: the
// tiles under it are baked again at the end of the frame, on the same grid, and agents
// keep their destinations. Agents move in animate(),
// once per frame with the scaled frame time, so they slow and stop with the time scale.

#include "platform/math/Vector3.hpp"
#include "platform/navigation/NavMeshBuilder.hpp"
#include "platform/navigation/NavMeshSources.hpp"
#include "platform/scene/Service.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

class dtCrowd;

namespace canopy {

class NavMeshAgent;
class NavMeshObstacle;
class Runtime;
namespace platform {
struct DetourMesh;
}

/// What happened at bakes so far; tests and tools read it.
struct NavMeshBakeStats {
    int builds = 0;       // Meshes baked from geometry.
    int cacheLoads = 0;   // Meshes read from the cache instead.
    int cacheRejects = 0; // Cache files found but not trusted (damaged, stale).
    double lastBakeMilliseconds = 0;
    std::uint64_t lastKey = 0;
    std::filesystem::path lastCacheFile; // Empty when caching is off.
    int tileCount = 0;
    int tileRebakes = 0; // Re-bakes of the tiles under obstacles that came or went.
    int lastRebakeTiles = 0;
    double lastRebakeMilliseconds = 0;
};

enum class NavPathStatus { Complete, Partial, Invalid };

class Navigation : public Service {
public:
    explicit Navigation(Runtime& runtime, NavMeshBakeSettings settings = {});
    ~Navigation() override;

    /// Bakes at the end of the current frame.
    void requestBake() { bakePending_ = true; }
    /// Bakes now from the active geometry; true when a walkable mesh is in place afterwards.
    bool bake();
    /// A mesh with at least one walkable polygon is in place.
    bool isReady() const;
    /// The obstacle stopped carving (`carving` false: destroyed, deactivated, disabled) or
    /// started (true): the tiles under it are baked again at the end of the frame.
    void obstacleChanged(const NavMeshObstacle& obstacle, bool carving);
    /// Bakes the tiles under the obstacles that came or went since the last bake, now.
    bool rebakeChangedTiles();
    const NavMeshBakeStats& stats() const { return stats_; }
    const NavMeshBakeSettings& settings() const { return settings_; }

    /// The point of the mesh nearest `point` within `maxDistance` (horizontally and up/down).
    std::optional<Vector3> samplePosition(Vector3 point, float maxDistance) const;
    /// The corners of the shortest path from `from` to `to`, both ends included.
    NavPathStatus findPath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) const;

    void animate(double deltaTime) override;
    void endFrame() override;
    void sceneLoaded(Scene& scene) override;

    /// The crowd behind the agents (null before a mesh is ready), for benchmarks.
    dtCrowd* detourCrowd() const;

private:
    friend class NavMeshAgent;

    void addAgent(NavMeshAgent& agent);
    void removeAgent(NavMeshAgent& agent);
    float remainingDistance(const NavMeshAgent& agent) const;
    bool warp(NavMeshAgent& agent, Vector3 position);

    bool replaceTiles(std::vector<NavMeshTile>& tiles);
    bool loadTiles(NavMeshTiles& tiles);
    void dropMesh();
    void rebuildCrowd(int capacity, float maxRadius);
    bool place(NavMeshAgent& agent);
    void unplace(NavMeshAgent& agent);
    void syncParameters(NavMeshAgent& agent);
    void submitDestination(NavMeshAgent& agent);
    void followUp(NavMeshAgent& agent, float dt);

    Runtime& runtime_;
    NavMeshBakeSettings settings_;
    std::unique_ptr<platform::DetourMesh> detour_;
    std::vector<NavMeshAgent*> agents_; // Enabled agents on active objects, in order of enabling.
    NavMeshBakeStats stats_;
    bool bakePending_ = false;
    NavMeshGrid grid_;                   // Of the last whole bake.
    NavMeshSources::CarvedAreas carved_; // By the mesh in place.
    std::vector<NavMeshArea> changed_;   // Under obstacles that came or went since the last bake.
};

} // namespace canopy

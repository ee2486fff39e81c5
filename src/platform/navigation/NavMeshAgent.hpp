#pragma once
// A character that walks the navigation mesh: give it a destination and the Navigation
// service steers it there, writing its object's position and turning it toward where it
// moves. Depends on the Navigation service of its runtime (without one it stands still).
//
// Distances, as callers rely on them:
//   remainingDistance() is 0 with no destination (never set, reset, or the agent disabled);
//   infinity while a destination waits for a path (no mesh baked yet, the agent off the
//   mesh, the destination nowhere near the mesh, or the full path still being searched);
//   otherwise the length of the rest of the path, from the agent to the path's end (the
//   nearest reachable point to the destination). The agent brakes so that it stops once
//   this falls to stoppingDistance, and then it stays put until a destination farther than
//   stoppingDistance from it is set.

#include "platform/math/Vector3.hpp"
#include "platform/scene/Component.hpp"

#include <limits>

namespace canopy {

class Navigation;

class NavMeshAgent : public Component {
public:
    static void describe(TypeBuilder<NavMeshAgent>& t);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// Asks for a path to `target`; kept and followed once a mesh is ready. False when the
    /// agent is disabled or inactive (the request is then dropped).
    bool setDestination(Vector3 target);
    /// The last destination asked for (kept after arrival, as the last request stands).
    Vector3 destination() const { return destination_; }
    /// Forgets the destination; the agent slows to a stop.
    void resetPath();
    /// Puts the agent (and its object) at the point of the mesh nearest `position`.
    bool warp(Vector3 position);

    float remainingDistance() const;
    /// World velocity, metres per second; zero when not on the mesh.
    Vector3 velocity() const { return velocity_; }
    bool hasPath() const;
    bool pathPending() const;
    bool isOnNavMesh() const { return crowdIndex_ >= 0; }

    // Settings; changes apply from the next navigation update.
    float speed = 3.5f;          // Top speed, metres per second.
    float acceleration = 8.0f;   // Metres per second squared, for starting and braking.
    float angularSpeed = 120.0f; // Turning toward the movement, degrees per second.
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    float baseOffset = 0.0f; // Height of the object's origin above the mesh surface.
    bool isStopped = false;  // Holds the agent (braking) without forgetting its path.

protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class Navigation;

    enum class Route { None, Pending, Valid, Failed, Arrived };

    bool navigable() const;

    Navigation* navigation_ = nullptr;
    Vector3 destination_;
    bool hasDestination_ = false;
    bool destinationChanged_ = false;
    Route route_ = Route::None;
    Vector3 pathEnd_; // Where the current path ends (the destination projected on the mesh).
    Vector3 velocity_;
    Vector3 lastWritten_;    // The position last written, to notice teleports by others.
    Vector3 placementTried_; // Where placement last failed, so it is retried only after a move.
    bool placementFailed_ = false;
    int crowdIndex_ = -1;
    float brakeSpeed_ = kInfinity; // Top speed that still stops in time near the path's end.
    float appliedSpeed_ = -1;      // The top speed last handed to the crowd.
    float appliedAcceleration_ = -1, appliedRadius_ = -1, appliedHeight_ = -1;
};

} // namespace canopy

#pragma once
// Queries of the physics world's colliders as Bullet's world holds them: the closest visible
// collider along a ray, and the first one a swept sphere meets. The world brings Bullet's
// side up to date before asking.

#include "platform/physics/PhysicsWorld.hpp"

#include <btBulletCollisionCommon.h>

#include <optional>

namespace canopy::platform {

/// Where a sweep goes and what it may meet: `direction` is of unit length, `reach` finite.
struct SweepQuery {
    Vector3 origin;
    Vector3 direction;
    float reach = 0;
    int layerMask = PhysicsWorld::kDefaultRaycastLayers;
    const PhysicsWorld::QueryFilter* filter = nullptr; // Null or empty: every collider.
};

struct PhysicsQueries {
    /// The closest solid along the ray within `reach` (finite), skipping trigger volumes,
    /// colliders whose volume holds the origin and objects outside `layerMask`; `direction`
    /// is of unit length.
    static std::optional<RaycastHit> raycast(const btCollisionWorld& world, Vector3 origin,
                                             Vector3 direction, float reach, int layerMask);
    /// The first solid a sphere of `radius` meets along the sweep, skipping what the ray
    /// cast skips and what the query's filter refuses.
    static std::optional<RaycastHit> sphereCast(const btCollisionWorld& world,
                                                const SweepQuery& query, float radius);
};

} // namespace canopy::platform

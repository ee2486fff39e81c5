#pragma once
// Queries of the physics world's colliders as Bullet's world holds them: the closest visible
// collider along a ray. The world brings Bullet's side up to date before asking.

#include "platform/physics/PhysicsWorld.hpp"

#include <btBulletCollisionCommon.h>

#include <optional>

namespace canopy::platform {

struct PhysicsQueries {
    /// The closest solid along the ray within `reach` (finite), skipping trigger volumes,
    /// colliders whose volume holds the origin and objects outside `layerMask`; `direction`
    /// is of unit length.
    static std::optional<RaycastHit> raycast(const btCollisionWorld& world, Vector3 origin,
                                             Vector3 direction, float reach, int layerMask);
};

} // namespace canopy::platform

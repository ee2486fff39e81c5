/*
 * Finds how far a camera can stand from a pivot before scenery blocks the view, by sweeping a
 * sphere from the pivot towards the wanted position and stopping at the hit.
 */
#include "cameras/SightLine.hpp"

#include "platform/navigation/NavMeshAgent.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/scene/SceneObject.hpp"

namespace canopy {

namespace {

bool within(const SceneObject& inner, const SceneObject& outer) {
    // Starts at the object itself, so the target's own collider counts as within it, as do those
    // of its descendants.
    for (const SceneObject* o = &inner; o; o = o->parent()) {
        if (o == &outer) {
            return true;
        }
    }
    return false;
}

/// Scenery stands still: no body carries it and nothing walks it about.
bool scenery(const Collider& c, const SceneObject& target) {
    return !c.attachedRigidbody() && !c.object().getComponentInParent<NavMeshAgent>() &&
           !within(c.object(), target);
}

} // namespace

Vector3 SightLine::clear(PhysicsWorld& world, Vector3 wanted, const SceneObject& target) const {
    const Vector3 line = wanted - pivot;
    const float length = line.magnitude();
    // Too short a line has no usable direction, and normalising it could divide by zero.
    if (length < 1e-4f) {
        return wanted;
    }
    const Vector3 direction = line * (1.0f / length);
    const auto hit =
        world.sphereCast(pivot, radius, direction, length, PhysicsWorld::kDefaultRaycastLayers,
                         [&](const Collider& c) { return scenery(c, target); });
    return hit ? pivot + direction * hit->distance : wanted;
}

} // namespace canopy

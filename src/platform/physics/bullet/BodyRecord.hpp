#pragma once
// What the physics world keeps of a rigid body: its Bullet body, the shape built from the
// solid colliders it carries (one of them alone, or a compound of all) and the settings it
// was built with, so a change of them is noticed at the next step.

#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/bullet/ColliderRecord.hpp"

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace canopy::platform {

struct BodyRecord {
    Rigidbody* component = nullptr;
    RecordEntry entry;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderRecord*> solids; // In id order; the compound's children.
    std::vector<ColliderRecord*> triggers;
    Vector3 centerOfMass; // From the object's origin, along the object's axes.
    bool inWorld = false;
    bool queued = false;
    bool usesCompound = false;
    // The settings the Bullet body was built with.
    float mass = 0;
    bool kinematic = false;
    bool gravity = true;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
};

/// The lightest mass a body is built with, so its inverse stays finite.
constexpr float kMinimumMass = 1.0e-4f;

/// The collider a Bullet object (and, for a body's compound, its child) stands for.
inline ColliderRecord* colliderOf(const btCollisionObject* o, int childIndex) {
    const auto* e = static_cast<const RecordEntry*>(o->getUserPointer());
    if (!e) {
        return nullptr;
    }
    if (e->collider) {
        return e->collider;
    }
    const BodyRecord* b = e->body;
    if (!b || b->solids.empty()) {
        return nullptr;
    }
    if (b->usesCompound && childIndex >= 0 && childIndex < static_cast<int>(b->solids.size())) {
        return b->solids[static_cast<std::size_t>(childIndex)];
    }
    return b->solids.front();
}

} // namespace canopy::platform

#pragma once
// What the physics world keeps of a collider: its Bullet shape as last built, and whether it
// is in the world, alone (a static collider or a body's trigger) or as a child of its body's
// shape. Every Bullet object of ours points at a RecordEntry naming what it stands for.

#include "platform/physics/Collider.hpp"
#include "platform/physics/bullet/BulletMath.hpp"

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <memory>

namespace canopy::platform {

struct BodyRecord;
struct ColliderRecord;

/// A Bullet object's user pointer: the collider it stands for (none for a body, whose
/// colliders are its shape's children) and the body it belongs to.
struct RecordEntry {
    ColliderRecord* collider = nullptr;
    BodyRecord* body = nullptr;
};

struct ColliderRecord {
    Collider* component = nullptr;
    std::uint64_t id = 0; // Registration order: events go out in this order.
    RecordEntry entry;    // entry.body: the owning body while placed.
    bool placed = false;  // In the world, alone or as a child of its body.
    bool queued = false;  // Waiting to be (re)built.
    ColliderShape builtUnscaled;
    ColliderShape built; // With the object's scale, as the Bullet shape has it.
    bool builtTrigger = false;
    Vector3 builtCenter;
    std::unique_ptr<btTriangleMesh> mesh;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object; // Static colliders and bodies' triggers.

    /// Whether the Bullet shape is the one the component describes now.
    bool shapeCurrent() const {
        return shape && built == component->scaledShape() && settingsCurrent();
    }
    /// Whether the unscaled shape, the trigger flag and the centre are as built.
    bool settingsCurrent() const {
        return builtUnscaled == component->shape() && builtTrigger == component->isTrigger() &&
               builtCenter == component->center();
    }
};

/// The collider's shape pose in the world, as its Bullet object stands.
inline btTransform worldPoseOf(const Collider& c) {
    return btTransform(toBt(c.worldRotation()), toBt(c.worldCenter()));
}

} // namespace canopy::platform

/*
 * Gathers what callers ask of a body between physics steps and ties the component's life to the
 * physics world. Forces and torques add up in one sum per mode, while a move keeps only the latest
 * target behind a flag. Nothing here changes the velocity or the transform; the world reads the
 * stored requests through its friend access.
 */
#include "platform/physics/Rigidbody.hpp"

#include "platform/physics/PhysicsWorld.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/scene/SceneObject.hpp"

namespace canopy {

// The numbers repeat the declaration order of ForceMode, so reordering that enum means changing
// this table too.
template <> const EnumInfo& enumInfo<ForceMode>() {
    static const EnumInfo info{
        "ForceMode", {{"Force", 0}, {"Acceleration", 1}, {"Impulse", 2}, {"VelocityChange", 3}}};
    return info;
}

// Each value is a bit or a union of bits and must match the header: FreezePosition is 2 + 4 + 8 =
// 14, and FreezeAll is 14 + 112 = 126.
template <> const EnumInfo& enumInfo<RigidbodyConstraints>() {
    static const EnumInfo info{"RigidbodyConstraints",
                               {{"None", 0},
                                {"FreezePositionX", 2},
                                {"FreezePositionY", 4},
                                {"FreezePositionZ", 8},
                                {"FreezeRotationX", 16},
                                {"FreezeRotationY", 32},
                                {"FreezeRotationZ", 64},
                                {"FreezePosition", 14},
                                {"FreezeRotation", 112},
                                {"FreezeAll", 126}}};
    return info;
}

void Rigidbody::describe(TypeBuilder<Rigidbody>& t) {
    t.field("mass", &Rigidbody::mass_)
        .field("drag", &Rigidbody::drag_)
        .field("angularDrag", &Rigidbody::angularDrag_)
        .field("useGravity", &Rigidbody::useGravity_)
        .field("isKinematic", &Rigidbody::isKinematic_)
        .field("freezeRotation", &Rigidbody::freezeRotation_)
        .field("constraints", &Rigidbody::constraints_)
        .field("velocity", &Rigidbody::velocity_)
        .field("angularVelocity", &Rigidbody::angularVelocity_)
        .operation("addForce", &Rigidbody::addForce)
        .operation("addTorque", &Rigidbody::addTorque)
        .operation("movePosition", &Rigidbody::movePosition);
}

namespace {
const TypeRegistration<Rigidbody> registration("Rigidbody");
} // namespace

// Each mode has its own sum because mass and step length enter differently in each. Two Force
// calls of 3 and 4 along x leave 7 there.
void Rigidbody::addForce(Vector3 force, ForceMode mode) {
    switch (mode) {
    case ForceMode::Force:
        forces_.force += force;
        break;
    case ForceMode::Acceleration:
        forces_.acceleration += force;
        break;
    case ForceMode::Impulse:
        forces_.impulse += force;
        break;
    case ForceMode::VelocityChange:
        forces_.velocityChange += force;
        break;
    }
}

void Rigidbody::addTorque(Vector3 torque, ForceMode mode) {
    switch (mode) {
    case ForceMode::Force:
        forces_.torque += torque;
        break;
    case ForceMode::Acceleration:
        forces_.angularAcceleration += torque;
        break;
    case ForceMode::Impulse:
        forces_.angularImpulse += torque;
        break;
    case ForceMode::VelocityChange:
        forces_.angularVelocityChange += torque;
        break;
    }
}

RigidbodyConstraints Rigidbody::effectiveConstraints() const {
    // The lock is merged into the result, not stored: FreezePositionY (4) gives 4 | 112 = 116, and
    // clearing the lock gives 4 again.
    return freezeRotation_ ? constraints_ | RigidbodyConstraints::FreezeRotation : constraints_;
}

// A second call before the step replaces the first target. Position and rotation have separate
// flags, so either can be asked for alone.
void Rigidbody::movePosition(Vector3 position) {
    move_.position = position;
    move_.hasPosition = true;
}

void Rigidbody::moveRotation(Quaternion rotation) {
    move_.rotation = rotation.normalized();
    move_.hasRotation = true;
}

bool Rigidbody::takeMove() {
    // The flags are read before they are cleared, or the answer would be false each time. The
    // stored targets remain, but count for nothing until a flag is set again.
    const bool moves = move_.hasPosition || move_.hasRotation;
    move_.hasPosition = move_.hasRotation = false;
    return moves;
}

Vector3 Rigidbody::position() const {
    // Read from the transform, so a target given to movePosition does not show here until the
    // transform itself moves.
    return transform().position();
}

Quaternion Rigidbody::rotation() const {
    return transform().rotation();
}

void Rigidbody::onEnable() {
    if (!world_) {
        world_ = runtime().findService<PhysicsWorld>();
    }
    if (world_) {
        world_->addBody(*this);
    }
}

void Rigidbody::onDisable() {
    if (world_) {
        world_->removeBody(*this);
    }
}

void Rigidbody::onDestroy() {
    if (world_) {
        world_->bodyDestroyed(*this);
    }
    world_ = nullptr;
}

} // namespace canopy

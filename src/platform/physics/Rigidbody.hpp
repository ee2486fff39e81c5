#pragma once
// A physics body: the object and its children's colliders move as one under gravity,
// forces and contacts, and the simulated pose is written back to the object's transform
// after every physics step. Forces and impulses added between steps are applied in the
// next step only. Depends on the scene model; the physics world keeps the Bullet side.

#include "platform/math/Quaternion.hpp"
#include "platform/math/Vector3.hpp"
#include "platform/scene/Component.hpp"

namespace canopy {

struct EnumInfo;
class PhysicsWorld;
namespace platform {
struct BodyMotion;
}

/// How addForce and addTorque read their vector.
enum class ForceMode {
    Force,         // Newtons over one physics step: dv = F / m * dt.
    Acceleration,  // Over one physics step, whatever the mass: dv = a * dt.
    Impulse,       // At once: dv = J / m.
    VelocityChange // At once, whatever the mass: dv = v.
};

/// Axes along or about which the simulation may not move the body (bit flags).
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool hasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

template <class E> const EnumInfo& enumInfo();
template <> const EnumInfo& enumInfo<ForceMode>();
template <> const EnumInfo& enumInfo<RigidbodyConstraints>();

class Rigidbody : public Component {
public:
    static void describe(TypeBuilder<Rigidbody>& t);

    Vector3 velocity() const { return velocity_; }
    void setVelocity(Vector3 velocity) { velocity_ = velocity; }
    /// Radians per second about each world axis.
    Vector3 angularVelocity() const { return angularVelocity_; }
    void setAngularVelocity(Vector3 velocity) { angularVelocity_ = velocity; }

    void addForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void addTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    float mass() const { return mass_; }
    void setMass(float mass) { mass_ = mass; }
    float drag() const { return drag_; }
    void setDrag(float drag) { drag_ = drag; }
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag) { angularDrag_ = drag; }
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use) { useGravity_ = use; }
    /// A kinematic body follows its transform and pushes others, untouched by forces.
    bool isKinematic() const { return isKinematic_; }
    void setKinematic(bool kinematic) { isKinematic_ = kinematic; }
    RigidbodyConstraints constraints() const { return constraints_; }
    void setConstraints(RigidbodyConstraints c) { constraints_ = c; }
    /// Locks all three rotation axes (on top of `constraints`), so a character stays upright.
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool freeze) { freezeRotation_ = freeze; }
    /// The constraints in force: `constraints` plus the rotation lock.
    RigidbodyConstraints effectiveConstraints() const;

    /// Moves the body to a world position in the next physics step; a kinematic body gets
    /// the velocity that move implies, so it pushes what it meets.
    void movePosition(Vector3 position);
    void moveRotation(Quaternion rotation);

    Vector3 position() const;
    Quaternion rotation() const;

protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class PhysicsWorld;
    friend struct platform::BodyMotion; // Reads the pending forces and move in each step.

    // What game code asked of the body since the last physics step.
    struct PendingForces { // By force mode.
        Vector3 force, acceleration, impulse, velocityChange;
        Vector3 torque, angularAcceleration, angularImpulse, angularVelocityChange;
    };
    struct PendingMove {
        bool hasPosition = false;
        bool hasRotation = false;
        Vector3 position;
        Quaternion rotation;
    };

    // For the physics world: each step applies the forces and then clears them, and forgets
    // the move once the body stands where it was asked to be.
    const PendingForces& pendingForces() const { return forces_; }
    const PendingMove& pendingMove() const { return move_; }
    void clearForces() { forces_ = PendingForces(); }
    /// Whether a move was asked since the last step; forgets it.
    bool takeMove();
    void forgetWorld() { world_ = nullptr; }

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool freezeRotation_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    Vector3 velocity_;
    Vector3 angularVelocity_;
    PendingForces forces_;
    PendingMove move_;

    PhysicsWorld* world_ = nullptr; // Set from the first activation until destruction.
};

} // namespace canopy

#pragma once
// A wheeled vehicle on the body of its object: each wheel object is a spring-mounted ray
// cast down from where the scene placed it, carrying the chassis, driving, braking and
// (the first `steeredWheels`) steering. The wheel objects are moved to the simulated wheel
// centres, and turned with the steering, after every physics step. Needs a Rigidbody on the same
// object; the physics world keeps the Bullet side.

#include "platform/core/Ref.hpp"
#include "platform/math/Vector3.hpp"
#include "platform/scene/Component.hpp"

#include <vector>

namespace canopy {

template <class T> class TypeBuilder;
class PhysicsWorld;
namespace platform {
class PhysicsVehicles;
}

class RaycastVehicle : public Component {
public:
    static void describe(TypeBuilder<RaycastVehicle>& t);

    /// Engine force in newtons, shared equally by every wheel; negative drives backwards.
    void setEngineForce(float newtons) { engineForce_ = newtons; }
    /// Brake force in newtons on every wheel.
    void setBrake(float newtons) { brake_ = newtons; }
    /// Steering angle of the steered wheels in degrees; positive turns towards the right
    /// (from +z towards +x).
    void setSteering(float degrees) { steering_ = degrees; }
    float engineForce() const { return engineForce_; }
    float brake() const { return brake_; }
    float steering() const { return steering_; }

    /// Metres per second along the vehicle's forward axis, as of the last physics step.
    float forwardSpeed() const { return forwardSpeed_; }
    /// Wheels whose ray met the ground in the last physics step.
    int wheelsOnGround() const { return wheelsOnGround_; }

    const std::vector<Ref<SceneObject>>& wheelObjects() const { return wheels; }
    /// The wheels, front (steered) ones first; read when the vehicle is next built.
    void setWheelObjects(std::vector<Ref<SceneObject>> objects) { wheels = std::move(objects); }

protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class PhysicsWorld;
    friend class platform::PhysicsVehicles;  // Builds, drives and reads the Bullet vehicle.
    void forgetWorld() { world_ = nullptr; } // The world goes before its vehicles.

    std::vector<Ref<SceneObject>> wheels;
    int steeredWheels = 2;
    float wheelRadius = 0.4f;
    float suspensionRestLength = 0.3f;
    /// Spring rate per kilogram of chassis; with 20, the springs settle 0.12 m under gravity.
    float suspensionStiffness = 20;
    float dampingCompression = 4.4f;
    float dampingRelaxation = 2.3f;
    float frictionSlip = 2.5f;
    /// Below 1, side forces act nearer the centre of mass, so the vehicle rolls less.
    float rollInfluence = 0.1f;

    float engineForce_ = 0;
    float brake_ = 0;
    float steering_ = 0;
    float forwardSpeed_ = 0;
    int wheelsOnGround_ = 0;
    PhysicsWorld* world_ = nullptr; // Set from the first activation until destruction.
};

} // namespace canopy

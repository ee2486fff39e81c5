#pragma once
// A bare Bullet world built directly, with none of our components, records or events: the
// yardstick the physics benchmark steps beside PhysicsWorld to show what our layer costs on
// top of Bullet. It uses the same solver settings as PhysicsWorld. Bullet stays in the .cpp,
// a benchmark's own file; the build links Bullet to the benchmarks for it.

#include "platform/math/Vector3.hpp"

#include <memory>
#include <vector>

namespace canopy {

/// A raycast vehicle for the reference world, in the chassis's own axes.
struct ReferenceVehicle {
    Vector3 chassisCenter;
    Vector3 chassisSize;
    float mass = 1000;
    std::vector<Vector3> wheelCenters; // At rest, from the chassis centre.
    int steeredWheels = 2;
    float wheelRadius = 0.4f;
    float restLength = 0.3f;
    float stiffness = 20;
    float dampingCompression = 4.4f;
    float dampingRelaxation = 2.3f;
    float frictionSlip = 2.5f;
    float rollInfluence = 0.1f;
};

class PhysicsReferenceWorld {
public:
    PhysicsReferenceWorld();
    ~PhysicsReferenceWorld();
    PhysicsReferenceWorld(const PhysicsReferenceWorld&) = delete;
    PhysicsReferenceWorld& operator=(const PhysicsReferenceWorld&) = delete;

    void addStaticBox(Vector3 center, Vector3 size);
    /// A static box that reports contacts but does not collide, as our trigger zones are.
    void addTriggerBox(Vector3 center, Vector3 size);
    void addDynamicSphere(Vector3 center, float radius, float mass);

    void addVehicle(const ReferenceVehicle& vehicle);
    /// Engine force (shared by the wheels) and steering of every vehicle from now on.
    void driveVehicles(float engineForce, float steeringDegrees);

    /// One Bullet step of `dt` seconds (with the vehicles' controls applied first).
    void step(float dt);
    Vector3 bodyPosition(int index) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace canopy

#pragma once
// The physics world's vehicles: a Bullet raycast vehicle built on each RaycastVehicle's
// chassis body once that body is in the world, driven from the component's controls before
// each step, its wheel objects placed from the chassis after it.

#include "platform/physics/RaycastVehicle.hpp"
#include "platform/physics/bullet/BodyRecord.hpp"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <memory>
#include <unordered_map>
#include <vector>

namespace canopy::platform {

class PhysicsBodies;

class PhysicsVehicles {
public:
    explicit PhysicsVehicles(btDynamicsWorld& world) : world_(world) {}
    PhysicsVehicles(const PhysicsVehicles&) = delete;
    PhysicsVehicles& operator=(const PhysicsVehicles&) = delete;

    void add(RaycastVehicle& v);
    void remove(RaycastVehicle& v);
    /// The chassis leaves: the vehicles built on it go with it.
    void bodyRemoved(const BodyRecord& b);

    /// Builds each vehicle on its chassis once the chassis is in the world, again when the
    /// chassis was rebuilt around another centre of mass, and drops it without one.
    void prepare(const PhysicsBodies& bodies);
    /// Engine force, brake and steering from the components, before the step.
    void drive();
    /// The wheel objects where the step left the wheels, and the components' readings.
    void placeWheels();

private:
    /// A wheel ray of a vehicle: the closest solid other than the vehicle's own chassis.
    struct WheelRaycaster : btVehicleRaycaster {
        btDynamicsWorld& world;
        const btCollisionObject* chassis;

        WheelRaycaster(btDynamicsWorld& w, const btCollisionObject* c) : world(w), chassis(c) {}
        void* castRay(const btVector3& from, const btVector3& to,
                      btVehicleRaycasterResult& result) override;
    };

    struct VehicleRecord {
        RaycastVehicle* component = nullptr;
        const BodyRecord* body = nullptr; // The chassis the Bullet vehicle was built on.
        Vector3 builtCenter;              // That chassis's centre of mass at the time.
        /// Wheel centres at rest, in the vehicle object's axes, taken at the first build.
        std::vector<Vector3> rest;
        /// Wheel rotations relative to the vehicle object at the first build.
        std::vector<Quaternion> restTurn;
        std::unique_ptr<WheelRaycaster> raycaster;
        std::unique_ptr<btRaycastVehicle> vehicle;
    };

    void teardown(VehicleRecord& v);
    void build(VehicleRecord& v, const BodyRecord& b);
    static void placeWheelsOf(VehicleRecord& v);

    btDynamicsWorld& world_;
    std::unordered_map<const RaycastVehicle*, std::unique_ptr<VehicleRecord>> vehicles_;
    std::vector<VehicleRecord*> vehicleList_; // Registration order.
};

} // namespace canopy::platform

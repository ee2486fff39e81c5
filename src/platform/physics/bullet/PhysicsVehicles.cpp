/*
 * Runs Bullet raycast vehicles for the registered components. Before a step, prepare builds or
 * drops each Bullet vehicle to match its chassis body, and drive copies the controls in. Bullet
 * then asks castRay what lies under each wheel, and afterwards placeWheels moves the wheel objects
 * and writes the readings back. A record outlives its Bullet vehicle, so a chassis can leave and
 * return without losing the wheels' rest poses.
 */
#include "platform/physics/bullet/PhysicsVehicles.hpp"

#include "platform/physics/bullet/BulletMath.hpp"
#include "platform/physics/bullet/PhysicsBodies.hpp"
#include "platform/scene/SceneObject.hpp"

#include <numbers>

namespace canopy::platform {
namespace {

/// Static colliders are plain collision objects, so the hit is returned as one.
struct ClosestOther : btCollisionWorld::ClosestRayResultCallback {
    const btCollisionObject* skip;
    ClosestOther(const btVector3& from, const btVector3& to, const btCollisionObject* s)
        : ClosestRayResultCallback(from, to), skip(s) {}
    // Refused here, the chassis and trigger volumes cannot hide the ground behind them from the
    // ray.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != skip && !(o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
};

} // namespace

void* PhysicsVehicles::WheelRaycaster::castRay(const btVector3& from, const btVector3& to,
                                               btVehicleRaycasterResult& result) {
    ClosestOther cb(from, to, chassis);
    world.rayTest(from, to, cb);
    if (!cb.hasHit()) {
        return nullptr;
    }
    result.m_hitPointInWorld = cb.m_hitPointWorld;
    result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
    result.m_distFraction = cb.m_closestHitFraction;
    // Bullet's vehicle takes a non-null pointer as ground under the wheel, so static colliders
    // carry it as well as bodies do.
    return const_cast<btCollisionObject*>(cb.m_collisionObject);
}

void PhysicsVehicles::add(RaycastVehicle& v) {
    // A second record would be freed when the emplace fails, leaving its pointer in vehicleList_.
    if (vehicles_.contains(&v)) {
        return;
    }
    auto owned = std::make_unique<VehicleRecord>();
    owned->component = &v;
    vehicleList_.push_back(owned.get());
    vehicles_.emplace(&v, std::move(owned));
}

void PhysicsVehicles::remove(RaycastVehicle& v) {
    const auto it = vehicles_.find(&v);
    if (it == vehicles_.end()) {
        return;
    }
    teardown(*it->second);
    std::erase(vehicleList_, it->second.get());
    vehicles_.erase(it);
}

// The Bullet vehicle keeps a bare pointer to the chassis, so it must not outlast it. The record
// stays registered, and prepare builds again once a body is back.
void PhysicsVehicles::bodyRemoved(const BodyRecord& b) {
    for (VehicleRecord* v : vehicleList_) {
        if (v->body == &b) {
            teardown(*v);
        }
    }
}

void PhysicsVehicles::teardown(VehicleRecord& v) {
    // The world does not own its actions: one freed while still listed would be called at the next
    // step. The vehicle then goes before the raycaster it points to.
    if (v.vehicle) {
        world_.removeAction(v.vehicle.get());
    }
    v.vehicle.reset();
    v.raycaster.reset();
    v.body = nullptr;
}

void PhysicsVehicles::build(VehicleRecord& v, const BodyRecord& b) {
    const RaycastVehicle& c = *v.component;
    const Transform& t = c.transform();
    const Quaternion toLocal = t.rotation().inverse();
    // Taken once, because by a later build the springs and steering have moved the wheels away
    // from their rest pose. An empty wheel slot still gets an entry, so indices match c.wheels.
    if (v.rest.empty()) {
        for (const Ref<SceneObject>& wheel : c.wheels) {
            v.rest.push_back(wheel ? toLocal * (wheel->transform().position() - t.position())
                                   : Vector3::zero());
            v.restTurn.push_back(wheel ? toLocal * wheel->transform().rotation()
                                       : Quaternion::identity());
        }
    }
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = c.suspensionStiffness;
    tuning.m_suspensionCompression = c.dampingCompression;
    tuning.m_suspensionDamping = c.dampingRelaxation;
    tuning.m_frictionSlip = c.frictionSlip;
    tuning.m_maxSuspensionForce = 1.0e6f;
    v.raycaster = std::make_unique<WheelRaycaster>(world_, b.body.get());
    v.vehicle = std::make_unique<btRaycastVehicle>(tuning, b.body.get(), v.raycaster.get());
    v.vehicle->setCoordinateSystem(0, 1, 2);
    for (std::size_t i = 0; i < v.rest.size(); ++i) {
        // Bullet measures from the centre of mass and hangs the wheel from the top of its spring.
        // With a wheel at height 0.3, the centre at 0.5 and a rest length of 0.4, the mount is at
        // 0.3 - 0.5 + 0.4 = 0.2.
        const Vector3 mount = v.rest[i] - b.centerOfMass + Vector3::up() * c.suspensionRestLength;
        btWheelInfo& wheel = v.vehicle->addWheel(
            toBt(mount), btVector3(0, -1, 0), btVector3(-1, 0, 0), c.suspensionRestLength,
            c.wheelRadius, tuning, static_cast<int>(i) < c.steeredWheels);
        wheel.m_rollInfluence = c.rollInfluence;
    }
    world_.addAction(v.vehicle.get());
    v.body = &b;
    v.builtCenter = b.centerOfMass;
}

void PhysicsVehicles::prepare(const PhysicsBodies& bodies) {
    for (VehicleRecord* v : vehicleList_) {
        const BodyRecord* b = bodies.bodyOn(v->component->object());
        if (!b || !b->inWorld || b->kinematic) {
            teardown(*v);
            continue;
        }
        // Mounts are relative to the centre of mass, so a moved centre needs a new build.
        // Otherwise the vehicle is kept, and its wheel state carries over between steps.
        if (v->vehicle && v->body == b && v->builtCenter == b->centerOfMass) {
            continue;
        }
        teardown(*v);
        build(*v, *b);
    }
}

void PhysicsVehicles::drive() {
    for (VehicleRecord* v : vehicleList_) {
        if (!v->vehicle) {
            continue;
        }
        const RaycastVehicle& c = *v->component;
        const int count = v->vehicle->getNumWheels();
        const float steer = c.steering_ * std::numbers::pi_v<float> / 180.0f;
        for (int i = 0; i < count; ++i) {
            // The engine force is shared out, so 1000 over four wheels is 250 each, while each
            // wheel gets the whole brake value.
            v->vehicle->applyEngineForce(c.engineForce_ / static_cast<float>(count), i);
            v->vehicle->setBrake(c.brake_, i);
            v->vehicle->setSteeringValue(i < c.steeredWheels ? steer : 0.0f, i);
        }
    }
}

void PhysicsVehicles::placeWheels() {
    for (VehicleRecord* v : vehicleList_) {
        if (v->vehicle) {
            placeWheelsOf(*v);
        }
    }
}

void PhysicsVehicles::placeWheelsOf(VehicleRecord& v) {
    RaycastVehicle& c = *v.component;
    // The wheel centre from the chassis as the step left it: the spring's length along the
    // wheel's ray from its mount. Bullet's own wheel pose would also work out the spin and
    // steering, which nothing here reads.
    const btTransform& chassis = v.body->body->getCenterOfMassTransform();
    const Quaternion chassisTurn = fromBt(chassis.getRotation());
    const Quaternion steered = chassisTurn * Quaternion::angleAxis(c.steering_, Vector3::up());
    int onGround = 0;
    for (int i = 0; i < v.vehicle->getNumWheels(); ++i) {
        const btWheelInfo& info = v.vehicle->getWheelInfo(i);
        onGround += info.m_raycastInfo.m_isInContact ? 1 : 0;
        if (SceneObject* wheel = c.wheels[static_cast<std::size_t>(i)].get()) {
            // At rest length the wheel is back where it was measured: a mount at 0.2 less 0.4 is
            // -0.2, the same as 0.3 - 0.5 in the build.
            const btVector3 centre = chassis * info.m_chassisConnectionPointCS +
                                     chassis.getBasis() * info.m_wheelDirectionCS *
                                         info.m_raycastInfo.m_suspensionLength;
            // Steered about the vehicle's up. A wheel is round, so its roll is not shown,
            // which saves a sine and a cosine per wheel and step.
            const Quaternion& mount = i < c.steeredWheels ? steered : chassisTurn;
            const Quaternion turn = mount * v.restTurn[static_cast<std::size_t>(i)];
            wheel->transform().setPositionAndRotation(fromBt(centre), turn);
        }
    }
    c.wheelsOnGround_ = onGround;
    c.forwardSpeed_ = v.vehicle->getCurrentSpeedKmHour() / 3.6f;
}

} // namespace canopy::platform

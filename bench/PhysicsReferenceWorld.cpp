/*
 * Builds Bullet scenes by hand and steps them: each add call makes a shape, wraps it in a
 * collision object or rigid body and registers that with the world, which keeps plain pointers.
 * Impl owns the pieces through unique_ptr, so their addresses hold while its vectors grow. A
 * vehicle is a chassis body plus an action that casts a ray per wheel through
 * ClosestOtherRaycaster during the step. driveVehicles stores the controls; step copies them to
 * the wheels before advancing the world, and bodyPosition reads the result.
 */
#include "PhysicsReferenceWorld.hpp"

#include "platform/physics/PhysicsWorld.hpp"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <numbers>
#include <vector>

namespace canopy {

namespace {

/// The closest solid other than the chassis, as a vehicle's wheels need it.
struct ClosestOtherRaycaster : btVehicleRaycaster {
    btDynamicsWorld& world;
    const btCollisionObject* chassis;

    ClosestOtherRaycaster(btDynamicsWorld& w, const btCollisionObject* c) : world(w), chassis(c) {}

    struct Callback : btCollisionWorld::ClosestRayResultCallback {
        const btCollisionObject* skip;
        Callback(const btVector3& from, const btVector3& to, const btCollisionObject* s)
            : ClosestRayResultCallback(from, to), skip(s) {}
        // Replaces Bullet's group and mask test. The wheel rays start at the chassis, so it must
        // be skipped, and trigger boxes must not hold a wheel up.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return o != skip &&
                   !(o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
        }
    };

    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override {
        Callback cb(from, to, chassis);
        world.rayTest(from, to, cb);
        // Null tells the vehicle that this wheel hangs in the air.
        if (!cb.hasHit()) {
            return nullptr;
        }
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        result.m_distFraction = cb.m_closestHitFraction;
        return const_cast<btCollisionObject*>(cb.m_collisionObject);
    }
};

} // namespace

struct PhysicsReferenceWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<ClosestOtherRaycaster>> raycasters;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
    float engineForce = 0;
    float steering = 0;

    Impl() { world.setGravity(btVector3(0, -PhysicsWorld::kGravity, 0)); }
    // The world is declared before the vectors, so it is destroyed after them, and its destructor
    // still visits registered objects. Unregistering everything here keeps it from touching freed
    // ones.
    ~Impl() {
        for (auto& v : vehicles) {
            world.removeAction(v.get());
        }
        // From the end, because each removal shortens the array being indexed.
        for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i) {
            world.removeCollisionObject(world.getCollisionObjectArray()[i]);
        }
    }

    void addStatic(Vector3 c, Vector3 size, bool trigger) {
        // Bullet takes half extents: a 100 x 1 x 100 ground becomes 50, 0.5, 50, and centred at y
        // = -0.5 its top lies at 0.
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z) * 0.5f));
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shapes.back().get());
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(c.x, c.y, c.z)));
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                             (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        // The mask leaves out the static group, so ground and zones never pair with each other,
        // only with moving bodies.
        world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        statics.push_back(std::move(o));
    }
};

PhysicsReferenceWorld::PhysicsReferenceWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsReferenceWorld::~PhysicsReferenceWorld() = default;

void PhysicsReferenceWorld::addStaticBox(Vector3 center, Vector3 size) {
    impl_->addStatic(center, size, false);
}

void PhysicsReferenceWorld::addTriggerBox(Vector3 center, Vector3 size) {
    impl_->addStatic(center, size, true);
}

void PhysicsReferenceWorld::addDynamicSphere(Vector3 center, float radius, float mass) {
    impl_->shapes.push_back(std::make_unique<btSphereShape>(radius));
    btCollisionShape* shape = impl_->shapes.back().get();
    btVector3 inertia(0, 0, 0);
    // A solid sphere gets 0.4 * m * r², so mass 1 and radius 0.5 give 0.1 per axis. Left at zero,
    // Bullet would not let the ball turn.
    shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform =
        btTransform(btQuaternion::getIdentity(), btVector3(center.x, center.y, center.z));
    auto body = std::make_unique<btRigidBody>(info);
    // Resting bodies would otherwise fall asleep and drop out of the measured work.
    body->forceActivationState(DISABLE_DEACTIVATION);
    impl_->world.addRigidBody(body.get());
    impl_->bodies.push_back(std::move(body));
}

void PhysicsReferenceWorld::addVehicle(const ReferenceVehicle& v) {
    const Vector3 half = v.chassisSize * 0.5f;
    impl_->shapes.push_back(std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z)));
    btCollisionShape* shape = impl_->shapes.back().get();
    btVector3 inertia(0, 0, 0);
    shape->calculateLocalInertia(v.mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(v.mass, nullptr, shape, inertia);
    const Vector3 c = v.chassisCenter;
    info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(c.x, c.y, c.z));
    auto body = std::make_unique<btRigidBody>(info);
    body->forceActivationState(DISABLE_DEACTIVATION);
    impl_->world.addRigidBody(body.get());

    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = v.stiffness;
    tuning.m_suspensionCompression = v.dampingCompression;
    tuning.m_suspensionDamping = v.dampingRelaxation;
    tuning.m_frictionSlip = v.frictionSlip;
    tuning.m_maxSuspensionForce = 1.0e6f;
    impl_->raycasters.push_back(std::make_unique<ClosestOtherRaycaster>(impl_->world, body.get()));
    auto vehicle =
        std::make_unique<btRaycastVehicle>(tuning, body.get(), impl_->raycasters.back().get());
    // Axis indices for right, up and forward: X, Y, Z.
    vehicle->setCoordinateSystem(0, 1, 2);
    for (std::size_t i = 0; i < v.wheelCenters.size(); ++i) {
        const Vector3 w = v.wheelCenters[i];
        // The suspension hangs down from its mount, so the mount sits restLength above the resting
        // wheel centre: a centre at y = -0.3 with length 0.3 mounts at 0.
        btWheelInfo& wheel = vehicle->addWheel(
            btVector3(w.x, w.y + v.restLength, w.z), btVector3(0, -1, 0), btVector3(-1, 0, 0),
            v.restLength, v.wheelRadius, tuning, static_cast<int>(i) < v.steeredWheels);
        // Scales the height at which side friction acts on the chassis; lower values make it roll
        // less in turns.
        wheel.m_rollInfluence = v.rollInfluence;
    }
    impl_->world.addAction(vehicle.get());
    impl_->vehicles.push_back(std::move(vehicle));
    impl_->bodies.push_back(std::move(body));
}

void PhysicsReferenceWorld::driveVehicles(float engineForce, float steeringDegrees) {
    impl_->engineForce = engineForce;
    impl_->steering = steeringDegrees * std::numbers::pi_v<float> / 180.0f;
}

void PhysicsReferenceWorld::step(float dt) {
    for (auto& v : impl_->vehicles) {
        const int count = v->getNumWheels();
        for (int i = 0; i < count; ++i) {
            // The total is split evenly: 2000 over four wheels is 500 each. Without wheels the
            // loop does not run.
            v->applyEngineForce(impl_->engineForce / static_cast<float>(count), i);
            v->setBrake(0, i);
            v->setSteeringValue(i < 2 ? impl_->steering : 0.0f, i);
        }
    }
    // Zero substeps makes Bullet advance by the whole dt at once. With its defaults, 0.02 s would
    // run one 1/60 s step and carry the rest over.
    impl_->world.stepSimulation(dt, 0);
}

// Indices follow the order of adding, balls and chassis together; static boxes do not count. An
// index out of range, negative included, throws from at().
Vector3 PhysicsReferenceWorld::bodyPosition(int index) const {
    const btVector3& p =
        impl_->bodies.at(static_cast<std::size_t>(index))->getWorldTransform().getOrigin();
    return {p.x(), p.y(), p.z()};
}

} // namespace canopy

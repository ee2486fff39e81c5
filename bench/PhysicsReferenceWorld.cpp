#include "PhysicsReferenceWorld.hpp"

#include "platform/physics/PhysicsWorld.hpp"

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace canopy {

struct PhysicsReferenceWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    Impl() { world.setGravity(btVector3(0, -PhysicsWorld::kGravity, 0)); }
    ~Impl() {
        for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i) {
            world.removeCollisionObject(world.getCollisionObjectArray()[i]);
        }
    }

    void addStatic(Vector3 c, Vector3 size, bool trigger) {
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z) * 0.5f));
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shapes.back().get());
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(c.x, c.y, c.z)));
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                             (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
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
    shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform =
        btTransform(btQuaternion::getIdentity(), btVector3(center.x, center.y, center.z));
    auto body = std::make_unique<btRigidBody>(info);
    body->forceActivationState(DISABLE_DEACTIVATION);
    impl_->world.addRigidBody(body.get());
    impl_->bodies.push_back(std::move(body));
}

void PhysicsReferenceWorld::step(float dt) {
    impl_->world.stepSimulation(dt, 0);
}

Vector3 PhysicsReferenceWorld::bodyPosition(int index) const {
    const btVector3& p =
        impl_->bodies.at(static_cast<std::size_t>(index))->getWorldTransform().getOrigin();
    return {p.x(), p.y(), p.z()};
}

} // namespace canopy

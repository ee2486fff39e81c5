/*
 * Runs the simulation behind a pointer to an Impl that owns the Bullet world and the parts working
 * on it, with the public methods mostly forwarding to those parts. Components register themselves
 * and report changes, and the transform observer reports moved objects. The bodies part takes
 * these in, and its flush runs before Bullet simulates or answers a ray. A fixed step then carries
 * data the other way, from Bullet to the transforms, with a flag that keeps those writes from
 * being taken for outside moves.
 */
#include "platform/physics/PhysicsWorld.hpp"

#include "platform/physics/Collider.hpp"
#include "platform/physics/RaycastVehicle.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/bullet/BodyMotion.hpp"
#include "platform/physics/bullet/BulletWorld.hpp"
#include "platform/physics/bullet/PhysicsBodies.hpp"
#include "platform/physics/bullet/PhysicsQueries.hpp"
#include "platform/physics/bullet/PhysicsVehicles.hpp"
#include "platform/physics/bullet/TriggerContacts.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/scene/RuntimeInternals.hpp"

#include <algorithm>
#include <unordered_set>

namespace canopy {
namespace {

/// Farthest a ray reaches, so "unlimited" stays a finite segment for Bullet.
constexpr float kFarthestRay = 1.0e5f;

} // namespace

/// The world's parts, one per concern (bodies and colliders, trigger events, vehicles); what
/// crosses from one to another (a collider or a body leaving) goes through here.
struct PhysicsWorld::Impl {
    explicit Impl(Runtime& rt)
        : runtime(rt), bullet(kGravity), bodies(bullet.world), triggers(rt),
          vehicles(bullet.world) {}

    // A destructor body runs before the members are destroyed, so the Bullet world is emptied
    // while the parts are still alive.
    ~Impl() { bullet.removeEverything(); }

    void removeCollider(Collider& c) {
        bodies.removeCollider(c);
        // Whatever it was touching gets its leave event in the next step.
        triggers.colliderRemoved(c);
    }

    // The vehicles hear of the leaving body first, while its record can still be found. A body
    // without a record skips that call.
    void removeBody(Rigidbody& b) {
        if (const platform::BodyRecord* record = bodies.find(b)) {
            vehicles.bodyRemoved(*record);
        }
        bodies.removeBody(b);
    }

    /// What was destroyed since the last step leaves now: its leave events go out in this
    /// step, and nothing meets it any more.
    void removeDestroyed() {
        for (Collider* c : bodies.destroyedColliders()) {
            removeCollider(*c);
        }
        for (Rigidbody* b : bodies.destroyedBodies()) {
            removeBody(*b);
        }
    }

    // The order matters: leaving objects go first, pending changes are flushed before vehicles and
    // forces use the bodies, and poses are written back before the wheels are placed. Events come
    // last, after the flag is cleared, so objects moved while they are delivered are followed as
    // usual.
    void step(float dt) {
        removeDestroyed();
        bodies.followSettings();
        bodies.flush();
        vehicles.prepare(bodies);
        platform::BodyMotion::applyForces(bodies.bodies(), dt);
        vehicles.drive();
        // With zero substeps Bullet advances once by exactly dt, without splitting or
        // interpolating: a dt of 0.02 gives one step of 0.02 s.
        bullet.world.stepSimulation(dt, 0);
        writingBack = true;
        platform::BodyMotion::writeBack(bodies.bodies());
        bodies.posesWritten();
        vehicles.placeWheels();
        writingBack = false;
        triggers.deliverEvents(bullet.dispatcher);
    }

    Runtime& runtime;
    platform::BulletWorld bullet; // First in, last out: the parts' objects leave it first.
    platform::PhysicsBodies bodies;
    platform::TriggerContacts triggers;
    platform::PhysicsVehicles vehicles;
    // Disabled components stay listed, since only destruction erases them; the world's destructor
    // relies on this to reach every pointer to it.
    std::unordered_set<Component*> clients; // Components holding a pointer to this world.
    bool writingBack = false;               // The step moves transforms: not moves to follow.
};

PhysicsWorld::PhysicsWorld(Runtime& runtime) : impl_(std::make_unique<Impl>(runtime)) {
    RuntimeInternals(runtime).addTransformObserver(*this);
}

// Observation ends first, then each remaining client drops its pointer, so a component that
// outlives the world does not call into it.
PhysicsWorld::~PhysicsWorld() {
    RuntimeInternals(impl_->runtime).removeTransformObserver(*this);
    for (Component* c : impl_->clients) {
        if (auto* collider = dynamic_cast<Collider*>(c)) {
            collider->forgetWorld();
        } else if (auto* body = dynamic_cast<Rigidbody*>(c)) {
            body->forgetWorld();
        } else if (auto* vehicle = dynamic_cast<RaycastVehicle*>(c)) {
            vehicle->forgetWorld();
        }
    }
}

std::optional<RaycastHit> PhysicsWorld::raycast(Vector3 origin, Vector3 direction,
                                                float maxDistance, int layerMask) {
    const Vector3 dir = direction.normalized();
    const float reach = std::min(maxDistance, kFarthestRay);
    // The negated comparison also refuses a NaN distance, which a plain test for zero or less
    // would let through. An infinite distance has already become 100000 here.
    if (dir.sqrMagnitude() == 0 || !(reach > 0)) {
        return std::nullopt;
    }
    // Changes made since the last step are applied first, so the ray meets the colliders where
    // they are now.
    impl_->bodies.flush();
    impl_->bodies.refreshBounds();
    return platform::PhysicsQueries::raycast(impl_->bullet.world, origin, dir, reach, layerMask);
}

std::optional<RaycastHit> PhysicsWorld::sphereCast(Vector3 origin, float radius, Vector3 direction,
                                                   float maxDistance, int layerMask,
                                                   const QueryFilter& filter) {
    const Vector3 dir = direction.normalized();
    const float reach = std::min(maxDistance, kFarthestRay);
    if (dir.sqrMagnitude() == 0 || !(reach > 0) || !(radius > 0)) {
        return std::nullopt;
    }
    impl_->bodies.flush();
    impl_->bodies.refreshBounds();
    return platform::PhysicsQueries::sphereCast(impl_->bullet.world,
                                                {origin, dir, reach, layerMask, &filter}, radius);
}

Vector3 PhysicsWorld::gravity() const {
    return platform::fromBt(impl_->bullet.world.getGravity());
}

void PhysicsWorld::setGravity(Vector3 gravity) {
    impl_->bullet.world.setGravity(platform::toBt(gravity));
    impl_->bodies.rebuildAll();
}

void PhysicsWorld::physicsStep(double step) {
    impl_->step(static_cast<float>(step));
}

void PhysicsWorld::transformChanged(SceneObject& object) {
    // Poses the step itself writes came from Bullet, so following them would feed its own results
    // back as moves.
    if (!impl_->writingBack) {
        impl_->bodies.objectMoved(object);
    }
}

void PhysicsWorld::addCollider(Collider& collider) {
    impl_->bodies.addCollider(collider);
    impl_->clients.insert(&collider);
}

void PhysicsWorld::removeCollider(Collider& collider) {
    impl_->removeCollider(collider);
}

// Unlike a plain removal, this also ends the client entry, so the world's destructor will not
// touch a dead collider.
void PhysicsWorld::colliderDestroyed(Collider& collider) {
    impl_->removeCollider(collider);
    impl_->clients.erase(&collider);
    impl_->triggers.colliderDestroyed(collider);
}

void PhysicsWorld::colliderChanged(Collider& collider) {
    impl_->bodies.colliderChanged(collider);
}

void PhysicsWorld::addBody(Rigidbody& body) {
    impl_->clients.insert(&body);
    impl_->bodies.addBody(body);
}

void PhysicsWorld::removeBody(Rigidbody& body) {
    impl_->removeBody(body);
}

void PhysicsWorld::bodyDestroyed(Rigidbody& body) {
    impl_->removeBody(body);
    impl_->clients.erase(&body);
}

void PhysicsWorld::addVehicle(RaycastVehicle& vehicle) {
    impl_->vehicles.add(vehicle);
    impl_->clients.insert(&vehicle);
}

void PhysicsWorld::removeVehicle(RaycastVehicle& vehicle) {
    impl_->vehicles.remove(vehicle);
}

void PhysicsWorld::vehicleDestroyed(RaycastVehicle& vehicle) {
    impl_->vehicles.remove(vehicle);
    impl_->clients.erase(&vehicle);
}

} // namespace canopy

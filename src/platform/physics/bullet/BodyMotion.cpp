/*
 * Carries each body across a physics step in two halves. Before the step, applyForces turns the
 * component's velocity, pending forces and drag into Bullet velocities and sets the poses asked
 * for; afterwards writeBack returns pose and velocities to the component. The pending move is kept
 * until writeBack, which needs it to know whether a kinematic body's transform must be written.
 * Bullet's pose is that of the centre of mass, so both halves convert by the rotated centerOfMass.
 */
#include "platform/physics/bullet/BodyMotion.hpp"

#include "platform/physics/bullet/BulletMath.hpp"
#include "platform/scene/SceneObject.hpp"

#include <algorithm>

namespace canopy::platform {

void BodyMotion::applyForces(const std::vector<BodyRecord*>& bodies, float dt) {
    for (BodyRecord* b : bodies) {
        if (b->inWorld && !b->kinematic) {
            applyVelocities(*b, dt);
        }
        const Rigidbody::PendingMove& move = b->component->pendingMove();
        if (b->inWorld && (move.hasPosition || move.hasRotation)) {
            applyMove(*b);
        }
        // Kinematic bodies and those out of the world are cleared too, so forces can't pile up and
        // act later all at once.
        b->component->clearForces();
    }
}

/// The forces of every mode, the drag and the frozen axes, as the body's new velocities.
void BodyMotion::applyVelocities(BodyRecord& b, float dt) {
    const Rigidbody& r = *b.component;
    const Rigidbody::PendingForces& f = r.pendingForces();
    btRigidBody& body = *b.body;
    const float invMass = 1.0f / b.mass;
    const Vector3 linearFactor = fromBt(body.getLinearFactor());
    const Vector3 angularFactor = fromBt(body.getAngularFactor());
    // With mass 2, velocity 1, force 10 and dt 0.02 this gives 1 + 5 * 0.02 = 1.1; an impulse of 4
    // adds 2 whatever dt is.
    Vector3 v = r.velocity() + (f.force * invMass + f.acceleration) * dt + f.impulse * invMass +
                f.velocityChange;
    // Dividing slows the body without ever reversing it: drag 100 at dt 0.02 leaves a third of the
    // speed, where a factor of 1 - drag * dt would be -1.
    v = scale(v, linearFactor) / (1.0f + std::max(0.0f, r.drag()) * dt);
    const Vector3 spin =
        fromBt(body.getInvInertiaTensorWorld() * toBt(f.torque * dt + f.angularImpulse));
    Vector3 w = r.angularVelocity() + spin + f.angularAcceleration * dt + f.angularVelocityChange;
    w = scale(w, angularFactor) / (1.0f + std::max(0.0f, r.angularDrag()) * dt);
    body.setLinearVelocity(toBt(v));
    body.setAngularVelocity(toBt(w));
}

void BodyMotion::applyMove(BodyRecord& b) {
    const Rigidbody::PendingMove& move = b.component->pendingMove();
    btRigidBody& body = *b.body;
    btTransform pose = body.getWorldTransform();
    const Quaternion q = move.hasRotation ? move.rotation : fromBt(pose.getRotation());
    pose.setRotation(toBt(q));
    if (move.hasPosition) {
        pose.setOrigin(toBt(move.position + q * b.centerOfMass));
    } else if (move.hasRotation) {
        // A rotation alone turns the body about the object's origin, so that origin is recovered
        // from the old pose first.
        const Vector3 objectOrigin =
            fromBt(body.getWorldTransform().getOrigin()) -
            fromBt(body.getWorldTransform().getRotation()) * b.centerOfMass;
        pose.setOrigin(toBt(objectOrigin + q * b.centerOfMass));
    }
    // A kinematic body keeps its previous pose as the start of the move, so Bullet gives it
    // the velocity of the move.
    body.setWorldTransform(pose);
    if (!b.kinematic) {
        body.setInterpolationWorldTransform(pose);
    }
}

void BodyMotion::writeBack(const std::vector<BodyRecord*>& bodies) {
    for (BodyRecord* b : bodies) {
        Rigidbody& r = *b->component;
        if (!b->inWorld) {
            continue;
        }
        const bool moves = r.takeMove();
        const btRigidBody& body = *b->body;
        if (!b->kinematic || moves) {
            const btTransform& pose = body.getWorldTransform();
            const Quaternion q = fromBt(pose.getRotation());
            r.transform().setPositionAndRotation(fromBt(pose.getOrigin()) - q * b->centerOfMass, q);
        }
        r.setVelocity(fromBt(body.getLinearVelocity()));
        r.setAngularVelocity(fromBt(body.getAngularVelocity()));
        // The triggers' poses are read from their components, so this has to follow the
        // transform's update above.
        for (ColliderRecord* c : b->triggers) {
            c->object->setWorldTransform(worldPoseOf(*c->component));
            c->object->setInterpolationWorldTransform(c->object->getWorldTransform());
        }
    }
}

} // namespace canopy::platform

/*
 * Keeps Bullet's objects in line with the scene's colliders and bodies. Registration, setting
 * changes and moves mostly just queue work: colliders wait in unplaced_, bodies in dirtyBodies_
 * and moved objects in moved_, until flush handles them. A collider joins the nearest body on its
 * object or above as part of that body's shape, or stands alone as a static object or a trigger.
 * Records are owned by the maps and pointed to from several lists, so removal must clear every
 * list before the record is freed.
 */
#include "platform/physics/bullet/PhysicsBodies.hpp"

#include "platform/physics/bullet/BulletMath.hpp"
#include "platform/physics/bullet/BulletWorld.hpp"
#include "platform/physics/bullet/ColliderShapes.hpp"
#include "platform/scene/SceneObject.hpp"

#include <algorithm>
#include <cmath>

namespace canopy::platform {
namespace {

/// Moved objects waiting for the next step before they are followed anyway.
constexpr std::size_t kMovedBacklog = 256;

/// The object's world pose as the body's centre-of-mass frame.
btTransform bodyPoseFromObject(const BodyRecord& b) {
    const Transform& t = b.component->transform();
    const Quaternion q = t.rotation();
    // For an object at (5, 0, 0) turned 90 degrees about z, a centre of mass at (0, 1, 0) lands at
    // (4, 0, 0).
    return btTransform(toBt(q), toBt(t.position() + q * b.centerOfMass));
}

// The root counts as within itself, and a null object is within nothing.
bool isWithin(const SceneObject* o, const SceneObject& root) {
    for (; o; o = o->parent()) {
        if (o == &root) {
            return true;
        }
    }
    return false;
}

/// Where a body's solid colliders sit in the body's object frame, and the centre of mass
/// they give: their centres weighted by volume (by count where they have none).
struct SolidLayout {
    std::vector<Vector3> centers;
    std::vector<Quaternion> rotations;
    Vector3 centerOfMass;
    bool anyMesh = false;

    explicit SolidLayout(const BodyRecord& b) {
        const Transform& t = b.component->transform();
        const Vector3 origin = t.position();
        const Quaternion toLocal = t.rotation().inverse();
        Vector3 weighted;
        float total = 0;
        for (const ColliderRecord* c : b.solids) {
            // Only position and rotation are undone; the object's scale stays in the offset,
            // because the body's pose in Bullet carries no scale.
            centers.push_back(toLocal * (c->component->worldCenter() - origin));
            rotations.push_back((toLocal * c->component->worldRotation()).normalized());
            // The volume comes from the shape as built, so colliders must be placed before their
            // body is laid out.
            const float w = shapeVolume(c->built);
            weighted += centers.back() * w;
            total += w;
            anyMesh = anyMesh || c->built.kind == ColliderShape::Kind::Mesh;
        }
        // Volumes 1 at x = 0 and 3 at x = 4 put the centre at x = 3. Meshes weigh nothing beside
        // other shapes and count equally when alone; without solids neither branch adds anything.
        if (total > 1e-12f) {
            centerOfMass = weighted / total;
        } else {
            for (const Vector3& c : centers) {
                centerOfMass += c / static_cast<float>(centers.size());
            }
        }
    }

    /// One collider right at the centre of mass is the body's shape itself.
    bool direct() const {
        // A quaternion and its negative are the same rotation, hence the absolute value of w. A
        // mesh goes through a compound, which can estimate an inertia from its bounds where
        // Bullet's triangle mesh shape can't.
        return centers.size() == 1 && !anyMesh &&
               (centers[0] - centerOfMass).sqrMagnitude() < 1e-12f &&
               std::fabs(std::fabs(rotations[0].w) - 1.0f) < 1e-6f;
    }
};

Vector3 constraintFactor(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y,
                         RigidbodyConstraints z) {
    return {hasFlag(c, x) ? 0.0f : 1.0f, hasFlag(c, y) ? 0.0f : 1.0f, hasFlag(c, z) ? 0.0f : 1.0f};
}

} // namespace

// ----------------------------------------------------------------------------------------
// Registration.

void PhysicsBodies::forgetObjectIfEmpty(const SceneObject& o) {
    const auto it = byObject_.find(&o);
    // Empty entries are dropped so that objectMoved can return at once when nothing is registered.
    if (it != byObject_.end() && !it->second.body && it->second.colliders.empty()) {
        byObject_.erase(it);
    }
}

BodyRecord* PhysicsBodies::nearestBody(const SceneObject& o) const {
    // The search starts at the object itself, so its own body wins over one on a parent.
    for (const SceneObject* p = &o; p; p = p->parent()) {
        const auto it = byObject_.find(p);
        if (it != byObject_.end() && it->second.body) {
            return it->second.body;
        }
    }
    return nullptr;
}

BodyRecord* PhysicsBodies::bodyOn(const SceneObject& o) const {
    const auto it = byObject_.find(&o);
    return it == byObject_.end() ? nullptr : it->second.body;
}

BodyRecord* PhysicsBodies::find(const Rigidbody& b) const {
    const auto it = bodies_.find(&b);
    return it == bodies_.end() ? nullptr : it->second.get();
}

template <class F> void PhysicsBodies::visitColliders(const SceneObject& o, F&& f) {
    if (const auto it = byObject_.find(&o); it != byObject_.end()) {
        // Iterates over a copy, so the callback may change the object's collider list.
        for (ColliderRecord* c : std::vector<ColliderRecord*>(it->second.colliders)) {
            f(*c);
        }
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        visitColliders(o.child(i), f);
    }
}

void PhysicsBodies::addCollider(Collider& c) {
    if (colliders_.contains(&c)) {
        return;
    }
    auto owned = std::make_unique<ColliderRecord>();
    ColliderRecord& rec = *owned;
    rec.component = &c;
    rec.id = nextId_++;
    rec.entry.collider = &rec;
    colliders_.emplace(&c, std::move(owned));
    colliderList_.push_back(&rec);
    recordsOf(c.object()).colliders.push_back(&rec);
    queue(rec);
}

void PhysicsBodies::removeCollider(Collider& c) {
    const auto it = colliders_.find(&c);
    if (it == colliders_.end()) {
        return;
    }
    ColliderRecord& rec = *it->second;
    // The collider leaves the world and its body while the record is still whole. The record is
    // freed last, since `rec` refers into it and flush would otherwise meet a dangling pointer in
    // unplaced_.
    unplace(rec);
    std::erase(unplaced_, &rec);
    std::erase(colliderList_, &rec);
    std::erase(recordsOf(c.object()).colliders, &rec);
    forgetObjectIfEmpty(c.object());
    colliders_.erase(it);
}

void PhysicsBodies::colliderChanged(Collider& c) {
    const auto it = colliders_.find(&c);
    if (it != colliders_.end()) {
        // Both calls do nothing for a collider already waiting, so several changes before a flush
        // cost one rebuild.
        unplace(*it->second);
        queue(*it->second);
    }
}

void PhysicsBodies::addBody(Rigidbody& b) {
    if (bodies_.contains(&b)) {
        return;
    }
    auto owned = std::make_unique<BodyRecord>();
    BodyRecord& rec = *owned;
    rec.component = &b;
    rec.entry.body = &rec;
    // Mass 1 and no shape are placeholders; the body enters the world only through rebuildBody,
    // which sets both.
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, nullptr);
    rec.body = std::make_unique<btRigidBody>(info);
    rec.body->setUserPointer(&rec.entry);
    bodies_.emplace(&b, std::move(owned));
    bodyList_.push_back(&rec);
    ObjectRecords& records = recordsOf(b.object());
    // The first body on an object keeps the entry, so a second one there receives no colliders
    // while the first exists.
    if (!records.body) {
        records.body = &rec;
    }
    // Colliders below now belong to it, unless a nearer body holds them.
    visitColliders(b.object(), [&](ColliderRecord& c) {
        // Colliders still waiting are skipped, as place looks up the nearest body itself.
        if (c.placed && nearestBody(c.component->object()) != c.entry.body) {
            unplace(c);
            queue(c);
        }
    });
    markBodyDirty(rec);
}

void PhysicsBodies::removeBody(Rigidbody& b) {
    const auto it = bodies_.find(&b);
    if (it == bodies_.end()) {
        return;
    }
    BodyRecord& rec = *it->second;
    // Copied because unplace erases from this very list. Once queued, the colliders go to the next
    // body up or become static.
    for (ColliderRecord* c : std::vector<ColliderRecord*>(rec.solids)) {
        unplace(*c);
        queue(*c);
    }
    for (ColliderRecord* c : std::vector<ColliderRecord*>(rec.triggers)) {
        unplace(*c);
        queue(*c);
    }
    // Unplacing a solid collider has already taken the body out and marked it dirty, so this
    // serves bodies that had none; the dirty mark is erased just below.
    if (rec.inWorld) {
        world_.removeRigidBody(rec.body.get());
    }
    std::erase(dirtyBodies_, &rec);
    std::erase(bodyList_, &rec);
    ObjectRecords& records = recordsOf(b.object());
    if (records.body == &rec) {
        records.body = nullptr;
        for (BodyRecord* other : bodyList_) {
            if (&other->component->object() == &b.object()) {
                records.body = other; // A second body on one object takes over.
                break;
            }
        }
    }
    forgetObjectIfEmpty(b.object());
    bodies_.erase(it);
}

std::vector<Collider*> PhysicsBodies::destroyedColliders() const {
    std::vector<Collider*> gone;
    // Only gathers them: removing a collider here would change the list being walked.
    for (const ColliderRecord* c : colliderList_) {
        if (c->component->isDestroyRequested()) {
            gone.push_back(c->component);
        }
    }
    return gone;
}

std::vector<Rigidbody*> PhysicsBodies::destroyedBodies() const {
    std::vector<Rigidbody*> gone;
    for (const BodyRecord* b : bodyList_) {
        if (b->component->isDestroyRequested()) {
            gone.push_back(b->component);
        }
    }
    return gone;
}

void PhysicsBodies::rebuildAll() {
    for (BodyRecord* b : bodyList_) {
        // Each body leaves the world at once and comes back at the next flush.
        markBodyDirty(*b);
    }
}

// ----------------------------------------------------------------------------------------
// Placing colliders and building bodies.

void PhysicsBodies::queue(ColliderRecord& c) {
    if (!c.queued) {
        c.queued = true;
        unplaced_.push_back(&c);
    }
}

void PhysicsBodies::markBodyDirty(BodyRecord& b) {
    // Taken out immediately rather than at the rebuild, because its colliders' shapes may be
    // replaced in between while the old compound still points at them.
    if (b.inWorld) {
        world_.removeRigidBody(b.body.get());
        b.inWorld = false;
    }
    if (!b.queued) {
        b.queued = true;
        dirtyBodies_.push_back(&b);
    }
}

// Takes the collider out of the world but keeps its shape, so placing it again under another body
// needs no rebuild if nothing else changed. It does not queue the collider; callers do that when
// it should return.
void PhysicsBodies::unplace(ColliderRecord& c) {
    if (!c.placed) {
        return;
    }
    c.placed = false;
    if (c.object) {
        world_.removeCollisionObject(c.object.get());
    }
    if (BodyRecord* b = c.entry.body) {
        std::erase(b->solids, &c);
        std::erase(b->triggers, &c);
        // Uses the flag as built, because the component's may have changed since. A trigger is no
        // part of the body's shape, so losing one leaves the body as it is.
        if (!c.builtTrigger) {
            markBodyDirty(*b);
        }
    }
    c.entry.body = nullptr;
}

void PhysicsBodies::place(ColliderRecord& c) {
    c.queued = false;
    BodyRecord* body = nearestBody(c.component->object());
    // Must come before the trigger test below, since buildShape refreshes builtTrigger.
    if (!c.shapeCurrent()) {
        buildShape(c);
    }
    c.entry.body = body;
    c.placed = true;
    if (body && !c.builtTrigger) {
        // A solid part of a body has no object of its own; unplace and colliderMoved tell the two
        // cases apart by this pointer.
        c.object.reset();
        // Sorted by id: 5 goes between 4 and 7. The compound's children follow this order, and
        // colliderOf uses a child's index to find its collider here.
        const auto at = std::lower_bound(
            body->solids.begin(), body->solids.end(), &c,
            [](const ColliderRecord* a, const ColliderRecord* b) { return a->id < b->id; });
        body->solids.insert(at, &c);
        markBodyDirty(*body);
        return;
    }
    placeAlone(c, body);
}

/// A static collider, or a body's trigger carried along with it.
void PhysicsBodies::placeAlone(ColliderRecord& c, BodyRecord* body) {
    if (!c.object) {
        c.object = std::make_unique<btCollisionObject>();
        c.object->setUserPointer(&c.entry);
    }
    c.object->setCollisionShape(c.shape.get());
    c.object->setWorldTransform(worldPoseOf(*c.component));
    c.object->setInterpolationWorldTransform(c.object->getWorldTransform());
    // The object may be reused after changing from static to a body's trigger or back, so the old
    // role's flags are cleared first.
    int flags = c.object->getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    int group = 0, mask = 0;
    if (body) {
        body->triggers.push_back(&c);
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
        group = kBodyTrigger;
        mask = kBodyTriggerMask;
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        if (c.builtTrigger) {
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            group = kStaticTrigger;
            mask = kStaticTriggerMask;
        } else {
            group = kStaticSolid;
            mask = kStaticSolidMask;
        }
    }
    c.object->setCollisionFlags(flags);
    // Bullet skips a pair when neither object is active, so this one is kept from falling asleep.
    c.object->forceActivationState(DISABLE_DEACTIVATION);
    world_.addCollisionObject(c.object.get(), group, mask);
}

// The order matters: the shape gives the centre of mass and the inertia, the settings need the
// shape, and the pose needs the centre of mass. The body is added last because Bullet looks at its
// flags while adding it.
void PhysicsBodies::rebuildBody(BodyRecord& b) {
    b.queued = false;
    if (b.inWorld) {
        world_.removeRigidBody(b.body.get());
        b.inWorld = false;
    }
    assembleShape(b);
    applySettings(b);
    const Rigidbody& rb = *b.component;
    btRigidBody& body = *b.body;
    body.setCenterOfMassTransform(bodyPoseFromObject(b));
    body.updateInertiaTensor();
    // Velocity is taken from the component, so a dynamic body rebuilt in flight keeps moving.
    body.setLinearVelocity(b.kinematic ? btVector3(0, 0, 0) : toBt(rb.velocity()));
    body.setAngularVelocity(b.kinematic ? btVector3(0, 0, 0) : toBt(rb.angularVelocity()));
    body.forceActivationState(DISABLE_DEACTIVATION);
    // With no solid colliders the mask is 0: the body still moves but touches nothing.
    world_.addRigidBody(&body, kBodySolid, b.solids.empty() ? 0 : kBodySolidMask);
    b.inWorld = true;
}

/// The body's shape: its one collider, or a compound whose children follow `solids`,
/// around the centre of mass.
void PhysicsBodies::assembleShape(BodyRecord& b) {
    const SolidLayout layout(b);
    b.centerOfMass = layout.centerOfMass;
    const bool direct = layout.direct();
    b.usesCompound = !direct;
    b.compound.reset();
    if (direct) {
        b.body->setCollisionShape(b.solids[0]->shape.get());
        return;
    }
    // Up to 4 children are tested one by one; from 5 on Bullet keeps a bounds tree over them.
    b.compound = std::make_unique<btCompoundShape>(b.solids.size() > 4);
    for (std::size_t i = 0; i < b.solids.size(); ++i) {
        // Children are placed relative to the centre of mass: centres at x = 0 and 4 with the mass
        // centre at 3 become -3 and 1.
        b.compound->addChildShape(
            btTransform(toBt(layout.rotations[i]), toBt(layout.centers[i] - b.centerOfMass)),
            b.solids[i]->shape.get());
    }
    b.body->setCollisionShape(b.compound.get());
}

/// Mass, kinematic flag, gravity and constraints, as the component has them now.
void PhysicsBodies::applySettings(BodyRecord& b) {
    const Rigidbody& rb = *b.component;
    b.kinematic = rb.isKinematic();
    b.gravity = rb.useGravity();
    // A mass of 0 would make the body static for Bullet, so it becomes 0.0001 instead.
    b.mass = std::max(rb.mass(), kMinimumMass);
    b.constraints = rb.effectiveConstraints();
    btRigidBody& body = *b.body;
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        // Bullet gets no mass for a kinematic body, while b.mass keeps the component's value for
        // followSettings to compare.
        body.setMassProps(0, btVector3(0, 0, 0));
    } else {
        btVector3 inertia(0, 0, 0);
        // Without solids the inertia stays zero, which Bullet takes as unturnable by torque.
        if (!b.solids.empty()) {
            body.getCollisionShape()->calculateLocalInertia(b.mass, inertia);
        }
        body.setMassProps(b.mass, inertia);
    }
    body.setCollisionFlags(flags);
    const bool falls = b.gravity && !b.kinematic;
    // Adding a dynamic body gives it the world's gravity unless this flag is set, so a zero
    // gravity alone would not last.
    body.setFlags(falls ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                        : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(falls ? world_.getGravity() : btVector3(0, 0, 0));
    // Bullet's damping is off because BodyMotion applies drag itself; otherwise the body would be
    // slowed twice.
    body.setDamping(0, 0);
    body.setLinearFactor(toBt(constraintFactor(b.constraints, RigidbodyConstraints::FreezePositionX,
                                               RigidbodyConstraints::FreezePositionY,
                                               RigidbodyConstraints::FreezePositionZ)));
    body.setAngularFactor(toBt(constraintFactor(
        b.constraints, RigidbodyConstraints::FreezeRotationX, RigidbodyConstraints::FreezeRotationY,
        RigidbodyConstraints::FreezeRotationZ)));
}

// ----------------------------------------------------------------------------------------
// Following what game code changes.

void PhysicsBodies::followSettings() {
    // The body's setters only store values, so changes are found by comparing with what was built.
    // Unplacing alters the bodies' lists but not colliderList_, so this loop stays valid.
    for (ColliderRecord* c : colliderList_) {
        if (c->placed && !c->settingsCurrent()) {
            unplace(*c);
            queue(*c);
        }
    }
    for (BodyRecord* b : bodyList_) {
        const Rigidbody& r = *b->component;
        // The mass is clamped as in applySettings; compared raw, a mass of 0 would differ every
        // time and rebuild the body without end.
        if (b->inWorld && (b->kinematic != r.isKinematic() || b->gravity != r.useGravity() ||
                           b->mass != std::max(r.mass(), kMinimumMass) ||
                           b->constraints != r.effectiveConstraints())) {
            markBodyDirty(*b);
        }
    }
}

void PhysicsBodies::objectMoved(SceneObject& o) {
    if (byObject_.empty()) {
        return;
    }
    // Only the latest entry is checked: moves of A, A, B, A are stored as A, B, A, and
    // processMoved drops the later repeat.
    if (moved_.empty() || moved_.back().get() != &o) {
        moved_.emplace_back(o);
    }
    // While the game is paused no step comes to take them; keep the list short.
    if (moved_.size() >= kMovedBacklog) {
        processMoved();
    }
}

void PhysicsBodies::teleport(BodyRecord& b) {
    btRigidBody& body = *b.body;
    const btTransform pose = bodyPoseFromObject(b);
    body.setWorldTransform(pose);
    // Both poses are set, so Bullet sees a jump and not a motion with a velocity of its own.
    body.setInterpolationWorldTransform(pose);
    world_.updateSingleAabb(&body);
}

void PhysicsBodies::colliderMoved(ColliderRecord& c, const SceneObject& root) {
    if (!c.placed) {
        return;
    }
    BodyRecord* body = nearestBody(c.component->object());
    // The object may have come under another body or changed scale; either needs the collider
    // placed anew.
    if (body != c.entry.body || !(c.built == c.component->scaledShape())) {
        unplace(c);
        queue(c);
        return;
    }
    if (c.object) {
        c.object->setWorldTransform(worldPoseOf(*c.component));
        c.object->setInterpolationWorldTransform(c.object->getWorldTransform());
        // Refreshed at once, so the broadphase has the new bounds before the next step.
        world_.updateSingleAabb(c.object.get());
    } else if (body && &body->component->object() != &c.component->object() &&
               !isWithin(&body->component->object(), root)) {
        // Moved within its body: the compound's child pose changed.
        markBodyDirty(*body);
    }
}

void PhysicsBodies::visitMoved(const SceneObject& o, const SceneObject& root) {
    if (const auto it = byObject_.find(&o); it != byObject_.end()) {
        if (BodyRecord* b = it->second.body; b && b->inWorld) {
            teleport(*b);
        }
        // A copy guards the walk against changes to the object's collider list.
        for (ColliderRecord* c : std::vector<ColliderRecord*>(it->second.colliders)) {
            colliderMoved(*c, root);
        }
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        visitMoved(o.child(i), root);
    }
}

void PhysicsBodies::processMoved() {
    if (moved_.empty()) {
        return;
    }
    // Swapped with spares that keep their room, so that a query every frame (the follow
    // camera's sight line) follows what moved without allocating.
    std::vector<Ref<SceneObject>> list;
    // After both swaps `list` holds the moves and moved_ an empty buffer, so moves reported
    // meanwhile wait for the next call.
    list.swap(spareMoved_);
    list.swap(moved_);
    std::vector<const SceneObject*> seen;
    seen.swap(spareSeen_);
    seen.clear();
    for (const Ref<SceneObject>& ref : list) {
        const SceneObject* o = ref.get();
        // An object listed twice is visited once, at its current pose. A parent and its child may
        // both be listed, and the child is then visited under each root.
        if (o && std::find(seen.begin(), seen.end(), o) == seen.end()) {
            seen.push_back(o);
            visitMoved(*o, *o);
        }
    }
    list.clear();
    spareMoved_.swap(list);
    spareSeen_.swap(seen);
}

void PhysicsBodies::flush() {
    // Moves come first because they can queue colliders and bodies, then colliders, because
    // placing one marks its body dirty. Bodies come last, so a body gaining five colliders is
    // assembled once.
    processMoved();
    while (!unplaced_.empty()) {
        const std::vector<ColliderRecord*> list = std::move(unplaced_);
        // A moved-from vector has no promised content, so it is cleared before it is used again.
        unplaced_.clear();
        for (ColliderRecord* c : list) {
            if (c->queued) {
                place(*c);
            }
        }
    }
    const std::vector<BodyRecord*> list = std::move(dirtyBodies_);
    dirtyBodies_.clear();
    for (BodyRecord* b : list) {
        // The flag tells whether the body still waits; rebuildBody resets it, so a repeated entry
        // would do nothing.
        if (b->queued) {
            rebuildBody(*b);
        }
    }
}

void PhysicsBodies::refreshBounds() {
    // Bounds are recomputed once per stale mark, so repeated calls in between cost only this test.
    if (boundsStale_) {
        world_.updateAabbs();
        boundsStale_ = false;
    }
}

} // namespace canopy::platform

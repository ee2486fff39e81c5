/*
 * Keeps a Bullet world in step with the game's colliders, bodies and vehicles. Components register
 * here and get a record each; changes collect in queues that flush() works off in a fixed order. A
 * step takes over settings and forces, simulates, writes the poses back to the transforms and then
 * sends trigger events. During that write-back a flag silences the transform observer, or the
 * world would take its own results for moves made by the game. Records are held by unique_ptr, so
 * the lists and Bullet's user pointers can refer to them by address.
 */
#include "platform/physics/PhysicsWorld.hpp"

#include "platform/physics/Collider.hpp"
#include "platform/physics/MeshCollider.hpp"
#include "platform/physics/RaycastVehicle.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/scene/RuntimeInternals.hpp"
#include "platform/scene/SceneObject.hpp"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace canopy {
namespace {

btVector3 toBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
btQuaternion toBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
Vector3 fromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
Quaternion fromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

Vector3 times(Vector3 a, Vector3 b) {
    return scale(a, b);
}

// Who may meet whom in the broadphase. Bodies' solid colliders collide with solids and
// touch triggers; a body's trigger touches solids; a static trigger touches bodies only.
// Two triggers, or two static colliders, never meet.
constexpr int kBodySolid = 1 << 0;
constexpr int kBodyTrigger = 1 << 1;
constexpr int kStaticSolid = 1 << 2;
constexpr int kStaticTrigger = 1 << 3;
// PairFilter asks both sides, so the masks must mirror each other: kStaticTrigger is in this mask
// and kBodySolid is in kStaticTriggerMask. A bit added on one side alone changes nothing.
constexpr int kBodySolidMask = kBodySolid | kStaticSolid | kBodyTrigger | kStaticTrigger;
constexpr int kBodyTriggerMask = kBodySolid | kStaticSolid;
constexpr int kStaticSolidMask = kBodySolid | kBodyTrigger;
constexpr int kStaticTriggerMask = kBodySolid;

/// Farthest a ray reaches, so "unlimited" stays a finite segment for Bullet.
constexpr float kFarthestRay = 1.0e5f;
/// Box margins never exceed this share of the smallest half extent.
constexpr float kMarginShare = 0.2f;
// Keeps the division by mass in applyForces() finite, and keeps Bullet from taking a mass of 0 for
// an immovable body.
constexpr float kMinimumMass = 1.0e-4f;
/// Moved objects waiting for the next step before they are followed anyway.
constexpr std::size_t kMovedBacklog = 256;

// The weight of a shape when a body's centre of mass is found; a mesh is a surface and weighs
// nothing. A capsule is a cylinder plus one sphere: radius 0.5 and height 2 give about 0.785 +
// 0.524 = 1.309.
float shapeVolume(const ColliderShape& s) {
    constexpr float kPi = std::numbers::pi_v<float>;
    switch (s.kind) {
    case ColliderShape::Kind::Box:
        return s.size.x * s.size.y * s.size.z;
    case ColliderShape::Kind::Sphere:
        return 4.0f / 3.0f * kPi * s.size.x * s.size.x * s.size.x;
    case ColliderShape::Kind::Capsule: {
        const float r = s.size.x;
        return kPi * r * r * std::max(0.0f, s.size.y - 2 * r) + 4.0f / 3.0f * kPi * r * r * r;
    }
    case ColliderShape::Kind::Mesh:
        return 0;
    }
    return 0;
}

// Gives 0 for a frozen axis and 1 for a free one, to be multiplied into velocities along the world
// axes.
Vector3 constraintFactor(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y,
                         RigidbodyConstraints z) {
    return {hasFlag(c, x) ? 0.0f : 1.0f, hasFlag(c, y) ? 0.0f : 1.0f, hasFlag(c, z) ? 0.0f : 1.0f};
}

} // namespace

struct PhysicsWorld::Impl {
    struct BodyRecord;
    struct ColliderRecord;

    /// What every Bullet object of ours points at: the collider it stands for (none for a
    /// body, whose colliders are its compound's children) and the body it belongs to.
    struct Entry {
        ColliderRecord* collider = nullptr;
        BodyRecord* body = nullptr;
    };

    struct ColliderRecord {
        Collider* component = nullptr;
        std::uint64_t id = 0; // Registration order: events go out in this order.
        Entry entry;          // entry.body: the owning body while placed.
        bool placed = false;  // In the world, alone or as a child of its body.
        bool queued = false;  // Waiting in `unplaced` to be (re)built.
        // What the Bullet shape was last built from. place() compares these four values with the
        // component to see whether the shape can be kept. The unscaled copy lets pollSettings()
        // notice changes without working out the world scale.
        ColliderShape builtUnscaled;
        ColliderShape built; // With the object's scale, as the Bullet shape has it.
        bool builtTrigger = false;
        Vector3 builtCenter;
        // Members are destroyed in reverse order: the collision object first, then the shape it
        // uses, then the triangles a mesh shape points into.
        std::unique_ptr<btTriangleMesh> mesh;
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btCollisionObject> object; // Static colliders and bodies' triggers.
    };

    // The btRigidBody is made once and refitted by rebuildBody(), so pointers to it stay good
    // through rebuilds. A queued body is out of the Bullet world until its rebuild.
    struct BodyRecord {
        Rigidbody* component = nullptr;
        Entry entry;
        std::unique_ptr<btRigidBody> body;
        std::unique_ptr<btCompoundShape> compound;
        std::vector<ColliderRecord*> solids; // In id order; the compound's children.
        std::vector<ColliderRecord*> triggers;
        Vector3 centerOfMass; // From the object's origin, along the object's axes.
        bool inWorld = false;
        bool queued = false;
        bool usesCompound = false;
        // The settings the Bullet body was built with.
        float mass = 0;
        bool kinematic = false;
        bool gravity = true;
        RigidbodyConstraints constraints = RigidbodyConstraints::None;
    };

    /// A wheel ray of a vehicle: the closest solid other than the vehicle's own chassis.
    /// Static colliders are plain collision objects, so the hit is returned as one.
    struct WheelRaycaster : btVehicleRaycaster {
        btDynamicsWorld& world;
        const btCollisionObject* chassis;

        WheelRaycaster(btDynamicsWorld& w, const btCollisionObject* c) : world(w), chassis(c) {}

        struct ClosestOther : btCollisionWorld::ClosestRayResultCallback {
            const btCollisionObject* skip;
            ClosestOther(const btVector3& from, const btVector3& to, const btCollisionObject* s)
                : ClosestRayResultCallback(from, to), skip(s) {}
            // This replaces Bullet's own group and mask test, so a wheel ray is stopped by any
            // object that answers contacts, apart from the chassis. Triggers have no contact
            // response and are passed through.
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                return o != skip &&
                       !(o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
            }
        };

        void* castRay(const btVector3& from, const btVector3& to,
                      btVehicleRaycasterResult& result) override {
            ClosestOther cb(from, to, chassis);
            world.rayTest(from, to, cb);
            // A null result tells Bullet's vehicle that the wheel hangs in the air.
            if (!cb.hasHit()) {
                return nullptr;
            }
            result.m_hitPointInWorld = cb.m_hitPointWorld;
            result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
            result.m_distFraction = cb.m_closestHitFraction;
            return const_cast<btCollisionObject*>(cb.m_collisionObject);
        }
    };

    struct VehicleRecord {
        RaycastVehicle* component = nullptr;
        BodyRecord* body = nullptr; // The chassis the Bullet vehicle was built on.
        Vector3 builtCenter;        // That chassis's centre of mass at the time.
        /// Wheel centres at rest, in the vehicle object's axes, taken at the first build.
        std::vector<Vector3> rest;
        /// Wheel rotations relative to the vehicle object at the first build.
        std::vector<Quaternion> restTurn;
        // The Bullet vehicle keeps a pointer to its raycaster, so it is declared after it and
        // destroyed before it.
        std::unique_ptr<WheelRaycaster> raycaster;
        std::unique_ptr<btRaycastVehicle> vehicle;
    };

    // Finds the records on one object without searching its components. With several bodies on an
    // object, this names the one that owns the colliders; the others have records but no solids or
    // triggers.
    struct ObjectRecords {
        BodyRecord* body = nullptr;
        std::vector<ColliderRecord*> colliders;
    };

    /// Two colliders touching, the lower id first.
    struct Contact {
        // A collider that is removed and added again gets a new id. Its old contact and its new
        // one are then different pairs, so the other side hears a leave followed by an enter.
        std::uint64_t lowId = 0, highId = 0;
        Collider* low = nullptr;
        Collider* high = nullptr;
        bool operator<(const Contact& o) const {
            return lowId != o.lowId ? lowId < o.lowId : highId < o.highId;
        }
        bool operator==(const Contact& o) const { return lowId == o.lowId && highId == o.highId; }
        bool involves(const Collider* c) const { return low == c || high == c; }
    };

    struct PairFilter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
            // A pair refused here gets no contact work at all, so it can't produce trigger events
            // either.
            if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
                !(b->m_collisionFilterGroup & a->m_collisionFilterMask)) {
                return false;
            }
            const auto* ea = static_cast<const Entry*>(
                static_cast<btCollisionObject*>(a->m_clientObject)->getUserPointer());
            const auto* eb = static_cast<const Entry*>(
                static_cast<btCollisionObject*>(b->m_clientObject)->getUserPointer());
            // The colliders of one body never meet each other.
            return !(ea && eb && ea->body && ea->body == eb->body);
        }
    };

    // Members are built in the order of their declaration, not of this list: the configuration,
    // dispatcher, broadphase and solver must stay above the world that uses them.
    Impl(Runtime& rt, PhysicsWorld& self)
        : runtime(rt), owner(self), dispatcher(&config),
          world(&dispatcher, &broadphase, &solver, &config) {
        world.setGravity(btVector3(0, -kGravity, 0));
        world.getPairCache()->setOverlapFilterCallback(&filter);
    }

    ~Impl() {
        // The records are declared after the world and so are freed before it; emptying the world
        // here keeps it from holding freed objects. Counting down suits an array that shrinks with
        // each removal.
        for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i) {
            world.removeCollisionObject(world.getCollisionObjectArray()[i]);
        }
    }

    Runtime& runtime;
    PhysicsWorld& owner;
    PairFilter filter; // Before the world, which keeps a pointer to it.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;

    std::unordered_map<const Collider*, std::unique_ptr<ColliderRecord>> colliders;
    std::unordered_map<const Rigidbody*, std::unique_ptr<BodyRecord>> bodies;
    std::unordered_map<const SceneObject*, ObjectRecords> byObject;
    std::vector<ColliderRecord*> colliderList; // Registration order.
    std::vector<BodyRecord*> bodyList;         // Registration order.
    std::vector<ColliderRecord*> unplaced;
    std::vector<BodyRecord*> dirtyBodies;
    // References instead of pointers: an object may be gone by the time the list is worked off,
    // and is then skipped.
    std::vector<Ref<SceneObject>> moved;
    std::vector<Contact> touching; // Sorted.
    // Leave events of colliders removed between steps; the next deliverEvents() sends them, before
    // that step's own.
    std::vector<Contact> pendingExits;
    std::unordered_map<const RaycastVehicle*, std::unique_ptr<VehicleRecord>> vehicles;
    std::vector<VehicleRecord*> vehicleList; // Registration order.
    std::unordered_set<Component*> clients;  // Components holding a pointer to this world.
    std::uint64_t nextId = 1;
    bool writingBack = false;
    bool aabbsStale = false;

    // ------------------------------------------------------------------------------------
    // Registration.

    ObjectRecords& recordsOf(const SceneObject& o) { return byObject[&o]; }

    void forgetObjectIfEmpty(const SceneObject& o) {
        const auto it = byObject.find(&o);
        if (it != byObject.end() && !it->second.body && it->second.colliders.empty()) {
            byObject.erase(it);
        }
    }

    // Climbs from the object itself to the root and takes the first registered body. A collider
    // with a body on its own object therefore stops there, even when a parent has one too.
    BodyRecord* nearestBody(const SceneObject& o) const {
        for (const SceneObject* p = &o; p; p = p->parent()) {
            const auto it = byObject.find(p);
            if (it != byObject.end() && it->second.body) {
                return it->second.body;
            }
        }
        return nullptr;
    }

    void addCollider(Collider& c) {
        // Adding twice is harmless. Nothing is built yet: the shape is made at the next flush, so
        // several changes during set-up cost one build.
        if (colliders.contains(&c)) {
            return;
        }
        auto owned = std::make_unique<ColliderRecord>();
        ColliderRecord& rec = *owned;
        rec.component = &c;
        rec.id = nextId++;
        rec.entry.collider = &rec;
        colliders.emplace(&c, std::move(owned));
        colliderList.push_back(&rec);
        recordsOf(c.object()).colliders.push_back(&rec);
        clients.insert(&c);
        queue(rec);
    }

    void removeCollider(Collider& c) {
        const auto it = colliders.find(&c);
        if (it == colliders.end()) {
            return;
        }
        ColliderRecord& rec = *it->second;
        // Has to come first: it takes the collision object out of the world and the record out of
        // its body's lists, both of which need the record intact.
        unplace(rec);
        // A record still waiting here would be placed by the next flush after it was freed.
        std::erase(unplaced, &rec);
        std::erase(colliderList, &rec);
        std::erase(recordsOf(c.object()).colliders, &rec);
        forgetObjectIfEmpty(c.object());
        // Whatever it was touching gets its leave event in the next step.
        for (const Contact& contact : touching) {
            if (contact.involves(&c)) {
                pendingExits.push_back(contact);
            }
        }
        // Removed from `touching` as well, or the next comparison would report the same leave a
        // second time.
        std::erase_if(touching, [&](const Contact& k) { return k.involves(&c); });
        colliders.erase(it);
    }

    void colliderDestroyed(Collider& c) {
        removeCollider(c);
        clients.erase(&c);
        // It is freed at the end of this frame, before the next step: its leave events go
        // out now, to the other side only (the destroyed side gets no hooks).
        std::vector<Contact> now;
        // The contacts are copied out before any hook runs, because a hook may disable another
        // collider and so add to `pendingExits`.
        for (const Contact& contact : pendingExits) {
            if (contact.involves(&c)) {
                now.push_back(contact);
            }
        }
        std::erase_if(pendingExits, [&](const Contact& k) { return k.involves(&c); });
        for (const Contact& contact : now) {
            deliver(contact, false);
        }
    }

    void addBody(Rigidbody& b) {
        if (bodies.contains(&b)) {
            return;
        }
        auto owned = std::make_unique<BodyRecord>();
        BodyRecord& rec = *owned;
        rec.component = &b;
        rec.entry.body = &rec;
        // Placeholder values, without motion state or shape. The body enters the world only after
        // rebuildBody() has given it the real ones.
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, nullptr);
        rec.body = std::make_unique<btRigidBody>(info);
        rec.body->setUserPointer(&rec.entry);
        bodies.emplace(&b, std::move(owned));
        bodyList.push_back(&rec);
        ObjectRecords& records = recordsOf(b.object());
        // The first body on an object keeps its colliders; a second one gets a record but doesn't
        // take over.
        if (!records.body) {
            records.body = &rec;
        }
        clients.insert(&b);
        // Colliders below now belong to it, unless a nearer body holds them.
        visitColliders(b.object(), [&](ColliderRecord& c) {
            // Only placed colliders need moving. Those still queued look up their body when they
            // are placed.
            if (c.placed && nearestBody(c.component->object()) != c.entry.body) {
                unplace(c);
                queue(c);
            }
        });
        markBodyDirty(rec);
    }

    void removeBody(Rigidbody& b) {
        const auto it = bodies.find(&b);
        if (it == bodies.end()) {
            return;
        }
        BodyRecord& rec = *it->second;
        // The lists are copied because unplace() erases from them. At the next flush the colliders
        // find a body further up, or become static.
        for (ColliderRecord* c : std::vector<ColliderRecord*>(rec.solids)) {
            unplace(*c);
            queue(*c);
        }
        for (ColliderRecord* c : std::vector<ColliderRecord*>(rec.triggers)) {
            unplace(*c);
            queue(*c);
        }
        // The Bullet vehicle refers to this btRigidBody, so it must go before the body is freed.
        for (VehicleRecord* v : vehicleList) {
            if (v->body == &rec) {
                teardown(*v);
            }
        }
        // If there were solids, unplacing them has already taken the body out and queued it; that
        // is why the flag is tested here and the queue is cleared below.
        if (rec.inWorld) {
            world.removeRigidBody(rec.body.get());
        }
        std::erase(dirtyBodies, &rec);
        std::erase(bodyList, &rec);
        ObjectRecords& records = recordsOf(b.object());
        if (records.body == &rec) {
            records.body = nullptr;
            for (BodyRecord* other : bodyList) {
                if (&other->component->object() == &b.object()) {
                    records.body = other; // A second body on one object takes over.
                    break;
                }
            }
        }
        forgetObjectIfEmpty(b.object());
        bodies.erase(it);
    }

    // Visits the object's own colliders first, then the whole subtree, including parts that belong
    // to a nearer body, so callers must check the owner themselves. Each list is copied, which
    // lets the callback change the original.
    template <class F> void visitColliders(const SceneObject& o, F&& f) {
        if (const auto it = byObject.find(&o); it != byObject.end()) {
            for (ColliderRecord* c : std::vector<ColliderRecord*>(it->second.colliders)) {
                f(*c);
            }
        }
        for (std::size_t i = 0; i < o.childCount(); ++i) {
            visitColliders(o.child(i), f);
        }
    }

    // ------------------------------------------------------------------------------------
    // Placing colliders and building bodies. Anything changed leaves the world at once and
    // comes back, rebuilt, at the next flush (before a step or a ray cast).

    void queue(ColliderRecord& c) {
        // The flag keeps a record in the list once, however many changes arrive before the flush.
        if (!c.queued) {
            c.queued = true;
            unplaced.push_back(&c);
        }
    }

    // Taking the body out keeps Bullet from using a shape that is about to change, and drops its
    // old contacts. Its motion isn't lost: rebuildBody() sets the velocities again from the
    // component.
    void markBodyDirty(BodyRecord& b) {
        if (b.inWorld) {
            world.removeRigidBody(b.body.get());
            b.inWorld = false;
        }
        if (!b.queued) {
            b.queued = true;
            dirtyBodies.push_back(&b);
        }
    }

    void unplace(ColliderRecord& c) {
        if (!c.placed) {
            return;
        }
        c.placed = false;
        // A body's solid has no collision object of its own; it is a child of the body's shape.
        // For the others the object is kept here, so place() can use it again.
        if (c.object) {
            world.removeCollisionObject(c.object.get());
        }
        if (BodyRecord* b = c.entry.body) {
            std::erase(b->solids, &c);
            std::erase(b->triggers, &c);
            // This asks how the collider was built, since the component's flag may have changed
            // already. A trigger adds neither mass nor shape, so its body can stay in the world
            // when it goes.
            if (!c.builtTrigger) {
                markBodyDirty(*b);
            }
        }
        c.entry.body = nullptr;
    }

    void buildShape(ColliderRecord& c) {
        const ColliderShape s = c.component->scaledShape();
        c.builtUnscaled = c.component->shape();
        c.built = s;
        c.builtTrigger = c.component->isTrigger();
        c.builtCenter = c.component->center();
        c.mesh.reset();
        switch (s.kind) {
        case ColliderShape::Kind::Box: {
            const btVector3 half = toBt(s.size * 0.5f);
            auto box = std::make_unique<btBoxShape>(half);
            // Bullet's box margin must not eat up a thin box. With half extents (0.05, 1, 1) it is
            // at most 0.05 * 0.2 = 0.01.
            const float smallest = std::max(0.0f, std::min({half.x(), half.y(), half.z()}));
            box->setMargin(std::min(box->getMargin(), smallest * kMarginShare));
            c.shape = std::move(box);
            break;
        }
        case ColliderShape::Kind::Sphere:
            c.shape = std::make_unique<btSphereShape>(s.size.x);
            break;
        case ColliderShape::Kind::Capsule: {
            const float radius = s.size.x;
            // Bullet measures a capsule between the centres of its caps, without the caps: height
            // 2 and radius 0.5 give a segment of 1. One shorter than its diameter gets 0, a
            // sphere.
            const float segment = std::max(0.0f, s.size.y - 2 * radius);
            if (s.direction == 0) {
                c.shape = std::make_unique<btCapsuleShapeX>(radius, segment);
            } else if (s.direction == 2) {
                c.shape = std::make_unique<btCapsuleShapeZ>(radius, segment);
            } else {
                c.shape = std::make_unique<btCapsuleShape>(radius, segment);
            }
            break;
        }
        case ColliderShape::Kind::Mesh: {
            const auto* meshCollider = dynamic_cast<const MeshCollider*>(c.component);
            const std::vector<int> triangles =
                meshCollider ? meshCollider->validTriangles() : std::vector<int>{};
            // With no usable triangle the collider gets a shape that touches nothing, so the rest
            // of the placing works as usual.
            if (triangles.empty()) {
                c.shape = std::make_unique<btEmptyShape>();
                break;
            }
            c.mesh = std::make_unique<btTriangleMesh>();
            const auto& v = meshCollider->vertices();
            for (std::size_t i = 0; i < triangles.size(); i += 3) {
                c.mesh->addTriangle(toBt(v[triangles[i]]), toBt(v[triangles[i + 1]]),
                                    toBt(v[triangles[i + 2]]));
            }
            // The vertices go in unscaled and the shape scales them. It only points at the
            // triangle list, which is why the record owns both.
            auto shape = std::make_unique<btBvhTriangleMeshShape>(c.mesh.get(), true);
            shape->setLocalScaling(toBt(s.size));
            c.shape = std::move(shape);
            break;
        }
        }
    }

    btTransform worldPoseOf(const Collider& c) const {
        // Bullet's shapes lie around their own origin, so the pose uses the collider's centre and
        // not the object's position.
        return btTransform(toBt(c.worldRotation()), toBt(c.worldCenter()));
    }

    void place(ColliderRecord& c) {
        c.queued = false;
        BodyRecord* body = nearestBody(c.component->object());
        // A collider that merely changes its owner, for example when a body is removed, keeps its
        // shape; rebuilding matters most for large meshes.
        const bool shapeCurrent = c.shape && c.built == c.component->scaledShape() &&
                                  c.builtUnscaled == c.component->shape() &&
                                  c.builtTrigger == c.component->isTrigger() &&
                                  c.builtCenter == c.component->center();
        if (!shapeCurrent) {
            buildShape(c);
        }
        c.entry.body = body;
        c.placed = true;
        if (body && !c.builtTrigger) {
            c.object.reset();
            // Sorted by id, whatever order the colliders come back in. The compound's children
            // follow this list, and colliderOf() turns a child index back into a collider through
            // it.
            const auto at = std::lower_bound(
                body->solids.begin(), body->solids.end(), &c,
                [](const ColliderRecord* a, const ColliderRecord* b) { return a->id < b->id; });
            body->solids.insert(at, &c);
            markBodyDirty(*body);
            return;
        }
        if (!c.object) {
            c.object = std::make_unique<btCollisionObject>();
            c.object->setUserPointer(&c.entry);
        }
        c.object->setCollisionShape(c.shape.get());
        c.object->setWorldTransform(worldPoseOf(*c.component));
        c.object->setInterpolationWorldTransform(c.object->getWorldTransform());
        // The object may have had another role before, such as a static solid that is now a
        // trigger, so the old role's flags are cleared first.
        int flags = c.object->getCollisionFlags() &
                    ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                      btCollisionObject::CF_NO_CONTACT_RESPONSE);
        int group = 0, mask = 0;
        if (body) {
            body->triggers.push_back(&c);
            // A body's trigger is moved by writeBack(), not by forces, so it is kinematic; without
            // contact response it reports touches but pushes nothing.
            flags |=
                btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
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
        // Bullet skips a pair in which both objects sleep. Staying awake keeps the contacts, and
        // with them the trigger events, up to date.
        c.object->forceActivationState(DISABLE_DEACTIVATION);
        world.addCollisionObject(c.object.get(), group, mask);
    }

    /// The object's world pose as the body's centre-of-mass frame.
    btTransform bodyPoseFromObject(const BodyRecord& b) const {
        const Transform& t = b.component->transform();
        const Quaternion q = t.rotation();
        // Bullet places a body by its centre of mass. An unturned object at (10, 0, 0) with its
        // centre at (0, 1, 0) gives a body at (10, 1, 0); writeBack() subtracts the same offset.
        return btTransform(toBt(q), toBt(t.position() + q * b.centerOfMass));
    }

    void rebuildBody(BodyRecord& b) {
        b.queued = false;
        if (b.inWorld) {
            world.removeRigidBody(b.body.get());
            b.inWorld = false;
        }
        const Rigidbody& rb = *b.component;
        const Transform& t = rb.transform();
        const Vector3 origin = t.position();
        // The body's frame has the object's position and rotation but not its scale; the scale is
        // already in the colliders' world centres and built sizes.
        const Quaternion toLocal = t.rotation().inverse();

        // Centre of mass: the colliders' centres weighted by volume.
        std::vector<Vector3> centers;
        std::vector<Quaternion> rotations;
        Vector3 weighted;
        float total = 0;
        bool anyMesh = false;
        for (const ColliderRecord* c : b.solids) {
            centers.push_back(toLocal * (c->component->worldCenter() - origin));
            rotations.push_back((toLocal * c->component->worldRotation()).normalized());
            const float w = shapeVolume(c->built);
            weighted += centers.back() * w;
            total += w;
            anyMesh = anyMesh || c->built.kind == ColliderShape::Kind::Mesh;
        }
        b.centerOfMass = Vector3::zero();
        // Volume 1 at x = 0 and volume 3 at x = 4 put the centre at 12 / 4 = 3.
        if (total > 1e-12f) {
            b.centerOfMass = weighted / total;
        } else if (!centers.empty()) {
            // Meshes and flat shapes have no volume, so a body made only of those uses the plain
            // average of their centres. Without solids the centre stays at the object's origin.
            for (const Vector3& c : centers) {
                b.centerOfMass += c / static_cast<float>(centers.size());
            }
        }

        // One collider right at the centre of mass is the body's shape itself; anything
        // else is a compound whose children follow `solids`.
        const bool direct = b.solids.size() == 1 && !anyMesh &&
                            (centers[0] - b.centerOfMass).sqrMagnitude() < 1e-12f &&
                            std::fabs(std::fabs(rotations[0].w) - 1.0f) < 1e-6f;
        // Remembered for colliderOf(): without a compound, a child index from Bullet doesn't name
        // an entry of `solids`. In the test above, the absolute value of w lets q and -q both
        // count as unturned.
        b.usesCompound = !direct;
        b.compound.reset();
        if (direct) {
            b.body->setCollisionShape(b.solids[0]->shape.get());
        } else {
            // A body without solids gets an empty compound, since Bullet needs some shape. From
            // five children on, the compound keeps a tree over them to find the touched ones
            // faster.
            b.compound = std::make_unique<btCompoundShape>(b.solids.size() > 4);
            for (std::size_t i = 0; i < b.solids.size(); ++i) {
                b.compound->addChildShape(
                    btTransform(toBt(rotations[i]), toBt(centers[i] - b.centerOfMass)),
                    b.solids[i]->shape.get());
            }
            b.body->setCollisionShape(b.compound.get());
        }

        b.kinematic = rb.isKinematic();
        b.gravity = rb.useGravity();
        // pollSettings() applies the same lower limit when it compares; otherwise a body given
        // mass 0 would look changed at every step.
        b.mass = std::max(rb.mass(), kMinimumMass);
        b.constraints = rb.effectiveConstraints();
        btRigidBody& body = *b.body;
        int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
        if (b.kinematic) {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            body.setMassProps(0, btVector3(0, 0, 0));
        } else {
            btVector3 inertia(0, 0, 0);
            // Without solids the inertia stays 0, which Bullet takes as an infinite one: torques
            // then don't turn the body, though direct angular velocity changes do.
            if (!b.solids.empty()) {
                body.getCollisionShape()->calculateLocalInertia(b.mass, inertia);
            }
            body.setMassProps(b.mass, inertia);
        }
        // Set after setMassProps(), which marks a body of mass 0 as static; writing the earlier
        // flags back leaves it kinematic alone.
        body.setCollisionFlags(flags);
        const bool falls = b.gravity && !b.kinematic;
        // Adding a body to the world gives it the world's gravity unless this flag forbids it, so
        // setting its gravity to zero would not be enough.
        body.setFlags(falls ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                            : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(falls ? world.getGravity() : btVector3(0, 0, 0));
        // Bullet's damping stays off because applyForces() works out the drag itself.
        body.setDamping(0, 0);
        body.setLinearFactor(toBt(constraintFactor(
            b.constraints, RigidbodyConstraints::FreezePositionX,
            RigidbodyConstraints::FreezePositionY, RigidbodyConstraints::FreezePositionZ)));
        body.setAngularFactor(toBt(constraintFactor(
            b.constraints, RigidbodyConstraints::FreezeRotationX,
            RigidbodyConstraints::FreezeRotationY, RigidbodyConstraints::FreezeRotationZ)));
        // The pose depends on the centre of mass found above, and the world inertia below depends
        // on the pose, so this order must stay. applyForces() reads that inertia before Bullet's
        // step.
        body.setCenterOfMassTransform(bodyPoseFromObject(b));
        body.updateInertiaTensor();
        // A body rebuilt in flight goes on at the velocity its component holds.
        body.setLinearVelocity(b.kinematic ? btVector3(0, 0, 0) : toBt(rb.velocity()));
        body.setAngularVelocity(b.kinematic ? btVector3(0, 0, 0) : toBt(rb.angularVelocity()));
        body.forceActivationState(DISABLE_DEACTIVATION);
        // Without solids the mask is 0, so the body moves but meets nothing.
        world.addRigidBody(&body, kBodySolid, b.solids.empty() ? 0 : kBodySolidMask);
        b.inWorld = true;
    }

    // ------------------------------------------------------------------------------------
    // Following transforms that game code sets.

    void teleport(BodyRecord& b) {
        btRigidBody& body = *b.body;
        const btTransform pose = bodyPoseFromObject(b);
        body.setWorldTransform(pose);
        // With both poses equal, a kinematic body gets no velocity from the jump. Velocities are
        // left as they are, so a flying body flies on from its new place.
        body.setInterpolationWorldTransform(pose);
        // Keeps the bounding box right for a ray cast that comes before the next step.
        world.updateSingleAabb(&body);
    }

    static bool isWithin(const SceneObject* o, const SceneObject& root) {
        for (; o; o = o->parent()) {
            if (o == &root) {
                return true;
            }
        }
        return false;
    }

    // `root` is the object whose transform changed. Moving a car's root leaves its door's collider
    // alone, as the body moved with it; moving only the door changes the body's compound, because
    // the body lies outside the moved subtree.
    void colliderMoved(ColliderRecord& c, const SceneObject& root) {
        if (!c.placed) {
            return;
        }
        BodyRecord* body = nearestBody(c.component->object());
        // Another parent may mean another body, and another scale a different shape; both need
        // placing anew.
        if (body != c.entry.body || !(c.built == c.component->scaledShape())) {
            unplace(c);
            queue(c);
            return;
        }
        if (c.object) {
            c.object->setWorldTransform(worldPoseOf(*c.component));
            c.object->setInterpolationWorldTransform(c.object->getWorldTransform());
            world.updateSingleAabb(c.object.get());
        } else if (body && &body->component->object() != &c.component->object() &&
                   !isWithin(&body->component->object(), root)) {
            // Moved within its body: the compound's child pose changed.
            markBodyDirty(*body);
        }
    }

    void visitMoved(const SceneObject& o, const SceneObject& root) {
        if (const auto it = byObject.find(&o); it != byObject.end()) {
            // A moved parent carries bodies below it along, so each one found is teleported. One
            // that is out of the world takes its pose when it is rebuilt.
            if (BodyRecord* b = it->second.body; b && b->inWorld) {
                teleport(*b);
            }
            for (ColliderRecord* c : std::vector<ColliderRecord*>(it->second.colliders)) {
                colliderMoved(*c, root);
            }
        }
        for (std::size_t i = 0; i < o.childCount(); ++i) {
            visitMoved(o.child(i), root);
        }
    }

    void processMoved() {
        if (moved.empty()) {
            return;
        }
        // Poses are read now and not when the move was reported, so an object listed several times
        // is handled once, at its latest place.
        const std::vector<Ref<SceneObject>> list = std::move(moved);
        moved.clear();
        std::unordered_set<const SceneObject*> seen;
        for (const Ref<SceneObject>& ref : list) {
            const SceneObject* o = ref.get();
            if (o && seen.insert(o).second) {
                visitMoved(*o, *o);
            }
        }
    }

    void flush() {
        // The order matters: moves may queue colliders, and placing colliders marks bodies dirty.
        // With the bodies last, each queued one is rebuilt once with its full set of solids.
        processMoved();
        while (!unplaced.empty()) {
            const std::vector<ColliderRecord*> list = std::move(unplaced);
            unplaced.clear();
            for (ColliderRecord* c : list) {
                if (c->queued) {
                    place(*c);
                }
            }
        }
        const std::vector<BodyRecord*> list = std::move(dirtyBodies);
        dirtyBodies.clear();
        for (BodyRecord* b : list) {
            if (b->queued) {
                rebuildBody(*b);
            }
        }
    }

    // ------------------------------------------------------------------------------------
    // The step.

    /// Settings written straight into the components' fields (scene files, scenarios)
    /// reach Bullet here.
    void pollSettings() {
        // What was destroyed since the last step leaves now: its leave events go out in
        // this step, and nothing meets it any more.
        std::vector<Collider*> goneColliders;
        // Collected first and removed afterwards, because removeCollider() erases from the list
        // being walked.
        for (ColliderRecord* c : colliderList) {
            if (c->component->isDestroyRequested()) {
                goneColliders.push_back(c->component);
            }
        }
        for (Collider* c : goneColliders) {
            removeCollider(*c);
        }
        std::vector<Rigidbody*> goneBodies;
        for (BodyRecord* b : bodyList) {
            if (b->component->isDestroyRequested()) {
                goneBodies.push_back(b->component);
            }
        }
        for (Rigidbody* b : goneBodies) {
            removeBody(*b);
        }
        for (ColliderRecord* c : colliderList) {
            const Collider& k = *c->component;
            // Scale isn't compared here; a change of scale arrives through transformChanged() and
            // is seen in colliderMoved().
            if (c->placed &&
                (!(c->builtUnscaled == k.shape()) || c->builtTrigger != k.isTrigger() ||
                 !(c->builtCenter == k.center()))) {
                unplace(*c);
                queue(*c);
            }
        }
        for (BodyRecord* b : bodyList) {
            const Rigidbody& r = *b->component;
            // Changes made after the last rebuild are found by comparing with the values stored
            // then. The dirty body is rebuilt by the flush that follows in the same step.
            if (b->inWorld && (b->kinematic != r.isKinematic() || b->gravity != r.useGravity() ||
                               b->mass != std::max(r.mass(), kMinimumMass) ||
                               b->constraints != r.effectiveConstraints())) {
                markBodyDirty(*b);
            }
        }
    }

    // Turns what the components collected since the last step into velocities and poses. Gravity
    // isn't included: Bullet adds it during its own step.
    void applyForces(float dt) {
        for (BodyRecord* b : bodyList) {
            Rigidbody& r = *b->component;
            const Rigidbody::PendingForces& f = r.pendingForces();
            const Rigidbody::PendingMove& move = r.pendingMove();
            btRigidBody& body = *b->body;
            if (b->inWorld && !b->kinematic) {
                const float invMass = 1.0f / b->mass;
                const Vector3 linearFactor = fromBt(body.getLinearFactor());
                const Vector3 angularFactor = fromBt(body.getAngularFactor());
                // Forces and accelerations act over the step, impulses and velocity changes at
                // once. With mass 2 and a step of 0.02, a force of 10 adds 0.1 to the speed and an
                // impulse of 10 adds 5. The sum starts from the component's velocity, so a value
                // set by game code counts.
                Vector3 v = r.velocity() + (f.force * invMass + f.acceleration) * dt +
                            f.impulse * invMass + f.velocityChange;
                // Dividing can't turn the velocity round, however large the drag: drag 1 over 0.02
                // gives v / 1.02. Negative drag counts as 0.
                v = times(v, linearFactor) / (1.0f + std::max(0.0f, r.drag()) * dt);
                // The inverse inertia in world axes decides how far a torque turns the body.
                // Angular accelerations and velocity changes skip it, as they don't depend on
                // mass.
                const Vector3 spin = fromBt(body.getInvInertiaTensorWorld() *
                                            toBt(f.torque * dt + f.angularImpulse));
                Vector3 w = r.angularVelocity() + spin + f.angularAcceleration * dt +
                            f.angularVelocityChange;
                w = times(w, angularFactor) / (1.0f + std::max(0.0f, r.angularDrag()) * dt);
                body.setLinearVelocity(toBt(v));
                body.setAngularVelocity(toBt(w));
            }
            if (b->inWorld && (move.hasPosition || move.hasRotation)) {
                btTransform pose = body.getWorldTransform();
                const Quaternion q = move.hasRotation ? move.rotation : fromBt(pose.getRotation());
                pose.setRotation(toBt(q));
                if (move.hasPosition) {
                    // The requested position is the object's origin, so the centre-of-mass offset
                    // is added, turned by the new rotation.
                    pose.setOrigin(toBt(move.position + q * b->centerOfMass));
                } else if (move.hasRotation) {
                    // A rotation alone turns the body about the object's origin and not about its
                    // centre of mass. With the origin at 0 and the centre at (1, 0, 0), a quarter
                    // turn about z takes the centre to (0, 1, 0).
                    const Vector3 objectOrigin =
                        fromBt(body.getWorldTransform().getOrigin()) -
                        fromBt(body.getWorldTransform().getRotation()) * b->centerOfMass;
                    pose.setOrigin(toBt(objectOrigin + q * b->centerOfMass));
                }
                // A kinematic body keeps its previous pose as the start of the move, so
                // Bullet gives it the velocity of the move.
                body.setWorldTransform(pose);
                if (!b->kinematic) {
                    body.setInterpolationWorldTransform(pose);
                }
            }
            // Done for kinematic bodies and those out of the world too, so forces they couldn't
            // use don't add up for later.
            r.clearForces();
        }
    }

    void writeBack() {
        writingBack = true;
        for (BodyRecord* b : bodyList) {
            Rigidbody& r = *b->component;
            if (!b->inWorld) {
                continue;
            }
            const bool moves = r.takeMove();
            const btRigidBody& body = *b->body;
            // A kinematic body is led by its transform, so its pose is written back only after a
            // requested move.
            if (!b->kinematic || moves) {
                const btTransform& pose = body.getWorldTransform();
                const Quaternion q = fromBt(pose.getRotation());
                r.transform().setPositionAndRotation(fromBt(pose.getOrigin()) - q * b->centerOfMass,
                                                     q);
            }
            // The next applyForces() starts from these values, so what collisions and gravity did
            // to the motion is kept.
            r.setVelocity(fromBt(body.getLinearVelocity()));
            r.setAngularVelocity(fromBt(body.getAngularVelocity()));
            // Bullet doesn't carry a body's triggers along, as they are separate objects. They are
            // placed from the transforms, so the body's pose has to be written first.
            for (ColliderRecord* c : b->triggers) {
                c->object->setWorldTransform(worldPoseOf(*c->component));
                c->object->setInterpolationWorldTransform(c->object->getWorldTransform());
            }
        }
        writingBack = false;
        // Bullet worked out the bounding boxes before it moved the bodies, and the triggers have
        // just moved as well. The next ray cast brings the boxes up to date once.
        aabbsStale = true;
    }

    ColliderRecord* colliderOf(const btCollisionObject* o, int childIndex) const {
        const auto* e = static_cast<const Entry*>(o->getUserPointer());
        if (!e) {
            return nullptr;
        }
        // A static collider or a trigger stands for itself, and the child index is ignored; for a
        // mesh it would be a triangle number.
        if (e->collider) {
            return e->collider;
        }
        const BodyRecord* b = e->body;
        if (!b || b->solids.empty()) {
            return nullptr;
        }
        // The compound's children have the same order as `solids`. Any other index falls back to
        // the first solid, which for a body without a compound is its only one.
        if (b->usesCompound && childIndex >= 0 && childIndex < static_cast<int>(b->solids.size())) {
            return b->solids[static_cast<std::size_t>(childIndex)];
        }
        return b->solids.front();
    }

    std::vector<Contact> currentContacts() {
        std::vector<Contact> found;
        const int count = dispatcher.getNumManifolds();
        for (int i = 0; i < count; ++i) {
            const btPersistentManifold* m = dispatcher.getInternalManifoldPointer()[i];
            const btCollisionObject* a = m->getBody0();
            const btCollisionObject* b = m->getBody1();
            if (!((a->getCollisionFlags() | b->getCollisionFlags()) &
                  btCollisionObject::CF_NO_CONTACT_RESPONSE)) {
                continue; // Two solids: a contact, not a trigger event.
            }
            for (int p = 0; p < m->getNumContacts(); ++p) {
                const btManifoldPoint& point = m->getContactPoint(p);
                // Bullet keeps contact points for shapes that are close but still apart; only a
                // distance of 0 or less is a touch.
                if (point.getDistance() > 0) {
                    continue;
                }
                ColliderRecord* ca = colliderOf(a, point.m_index0);
                ColliderRecord* cb = colliderOf(b, point.m_index1);
                // An event needs one trigger and one solid.
                if (ca && cb && ca->builtTrigger != cb->builtTrigger) {
                    Contact k;
                    const bool aFirst = ca->id < cb->id;
                    k.lowId = aFirst ? ca->id : cb->id;
                    k.highId = aFirst ? cb->id : ca->id;
                    k.low = aFirst ? ca->component : cb->component;
                    k.high = aFirst ? cb->component : ca->component;
                    found.push_back(k);
                }
                break; // A manifold is one pair of colliders; one point settles it.
            }
        }
        // Both set differences in deliverEvents() need sorted input, and a pair found in two
        // manifolds must count once.
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        return found;
    }

    // The hook goes to the components on the collider's own object, not to those on its parents.
    void deliverTo(Collider& self, Collider& other, bool enter) {
        SceneObject& o = self.object();
        // Hooks may add components; the list is re-read on every turn.
        for (std::size_t i = 0; i < o.components().size(); ++i) {
            Component& receiver = *o.components()[i];
            if (enter) {
                RuntimeInternals(runtime).deliverTriggerEnter(receiver, other);
            } else {
                RuntimeInternals(runtime).deliverTriggerExit(receiver, other);
            }
        }
    }

    // Both sides hear of the pair, the one registered first before the other.
    void deliver(const Contact& k, bool enter) {
        deliverTo(*k.low, *k.high, enter);
        deliverTo(*k.high, *k.low, enter);
    }

    void deliverEvents() {
        std::vector<Contact> now = currentContacts();
        std::vector<Contact> exits, enters;
        // If A and B were touching and now B and C are, the first difference gives A as a leave
        // and the second C as an enter.
        std::set_difference(touching.begin(), touching.end(), now.begin(), now.end(),
                            std::back_inserter(exits));
        std::set_difference(now.begin(), now.end(), touching.begin(), touching.end(),
                            std::back_inserter(enters));
        // The new state is stored before any hook runs, so a hook that disables a collider changes
        // the current list. The leave events it causes wait in `pendingExits` for the next step.
        touching = std::move(now);
        std::vector<Contact> left = std::move(pendingExits);
        pendingExits.clear();
        left.insert(left.end(), exits.begin(), exits.end());
        // Leaves go out before enters, so a collider that passes from one zone straight into
        // another is told in that order.
        for (const Contact& k : left) {
            deliver(k, false);
        }
        for (const Contact& k : enters) {
            deliver(k, true);
        }
    }

    // ------------------------------------------------------------------------------------
    // Vehicles.

    void addVehicle(RaycastVehicle& v) {
        // This only registers the vehicle; prepareVehicles() builds it once its chassis is in the
        // world.
        if (vehicles.contains(&v)) {
            return;
        }
        auto owned = std::make_unique<VehicleRecord>();
        owned->component = &v;
        vehicleList.push_back(owned.get());
        vehicles.emplace(&v, std::move(owned));
        clients.insert(&v);
    }

    void removeVehicle(RaycastVehicle& v) {
        const auto it = vehicles.find(&v);
        if (it == vehicles.end()) {
            return;
        }
        teardown(*it->second);
        std::erase(vehicleList, it->second.get());
        vehicles.erase(it);
    }

    void teardown(VehicleRecord& v) {
        // The world keeps a plain pointer to the vehicle as an action, so it is withdrawn before
        // the vehicle is freed. Calling this without a built vehicle does no harm.
        if (v.vehicle) {
            world.removeAction(v.vehicle.get());
        }
        v.vehicle.reset();
        v.raycaster.reset();
        v.body = nullptr;
    }

    void build(VehicleRecord& v, BodyRecord& b) {
        const RaycastVehicle& c = *v.component;
        const Transform& t = c.transform();
        const Quaternion toLocal = t.rotation().inverse();
        // The rest poses are read at the first build only. Later the wheels stand where
        // placeWheels() put them, with the springs pressed in and the steering applied.
        if (v.rest.empty()) {
            for (const Ref<SceneObject>& wheel : c.wheels) {
                // A missing wheel still takes a place in both lists, so the index of a Bullet
                // wheel stays the index in `wheels`.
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
        v.raycaster = std::make_unique<WheelRaycaster>(world, b.body.get());
        v.vehicle = std::make_unique<btRaycastVehicle>(tuning, b.body.get(), v.raycaster.get());
        // The right, up and forward axes are x, y and z.
        v.vehicle->setCoordinateSystem(0, 1, 2);
        for (std::size_t i = 0; i < v.rest.size(); ++i) {
            // Bullet wants the upper end of the spring, measured from the centre of mass. A wheel
            // centre at height 0.3, a centre of mass at 0.5 and a rest length of 0.4 give 0.3 -
            // 0.5 + 0.4 = 0.2.
            const Vector3 mount =
                v.rest[i] - b.centerOfMass + Vector3::up() * c.suspensionRestLength;
            btWheelInfo& wheel = v.vehicle->addWheel(
                toBt(mount), btVector3(0, -1, 0), btVector3(-1, 0, 0), c.suspensionRestLength,
                c.wheelRadius, tuning, static_cast<int>(i) < c.steeredWheels);
            wheel.m_rollInfluence = c.rollInfluence;
        }
        world.addAction(v.vehicle.get());
        v.body = &b;
        v.builtCenter = b.centerOfMass;
    }

    /// Builds each vehicle on its chassis once the chassis is in the world, again when the
    /// chassis was rebuilt around another centre of mass, and drops it without one.
    void prepareVehicles() {
        for (VehicleRecord* v : vehicleList) {
            // The chassis has to be a body on the vehicle's own object; one on a parent isn't
            // looked for.
            const auto it = byObject.find(&v->component->object());
            BodyRecord* b = it == byObject.end() ? nullptr : it->second.body;
            if (!b || !b->inWorld || b->kinematic) {
                teardown(*v);
                continue;
            }
            // A rebuilt body keeps its btRigidBody, so the vehicle stays valid as long as the
            // centre of mass, from which the mounts are measured, is the same.
            if (v->vehicle && v->body == b && v->builtCenter == b->centerOfMass) {
                continue;
            }
            teardown(*v);
            build(*v, *b);
        }
    }

    void driveVehicles() {
        for (VehicleRecord* v : vehicleList) {
            if (!v->vehicle) {
                continue;
            }
            const RaycastVehicle& c = *v->component;
            const int count = v->vehicle->getNumWheels();
            // The component's angle is in degrees, Bullet's in radians.
            const float steer = c.steering_ * std::numbers::pi_v<float> / 180.0f;
            for (int i = 0; i < count; ++i) {
                // The engine force is shared equally by the wheels, 400 over four being 100 each,
                // while every wheel gets the full brake value. Only the first `steeredWheels`
                // wheels turn.
                v->vehicle->applyEngineForce(c.engineForce_ / static_cast<float>(count), i);
                v->vehicle->setBrake(c.brake_, i);
                v->vehicle->setSteeringValue(i < c.steeredWheels ? steer : 0.0f, i);
            }
        }
    }

    void placeWheels() {
        // Silences the observer again, since moving the wheels' objects would otherwise be queued
        // as moves by the game.
        writingBack = true;
        for (VehicleRecord* v : vehicleList) {
            if (!v->vehicle) {
                continue;
            }
            RaycastVehicle& c = *v->component;
            // The wheel centre from the chassis as the step left it: the spring's length
            // along the wheel's ray from its mount. Bullet's own wheel pose would also work
            // out the spin and steering, which nothing here reads.
            const btTransform& chassis = v->body->body->getCenterOfMassTransform();
            const Quaternion chassisTurn = fromBt(chassis.getRotation());
            const Quaternion steered =
                chassisTurn * Quaternion::angleAxis(c.steering_, Vector3::up());
            int onGround = 0;
            for (int i = 0; i < v->vehicle->getNumWheels(); ++i) {
                const btWheelInfo& info = v->vehicle->getWheelInfo(i);
                onGround += info.m_raycastInfo.m_isInContact ? 1 : 0;
                if (SceneObject* wheel = c.wheels[static_cast<std::size_t>(i)].get()) {
                    const btVector3 centre = chassis * info.m_chassisConnectionPointCS +
                                             chassis.getBasis() * info.m_wheelDirectionCS *
                                                 info.m_raycastInfo.m_suspensionLength;
                    // Steered about the vehicle's up. A wheel is round, so its roll is
                    // not shown, which saves a sine and a cosine per wheel and step.
                    const Quaternion& mount = i < c.steeredWheels ? steered : chassisTurn;
                    // The rest rotation comes last, so a wheel modelled at an angle to its vehicle
                    // keeps that angle.
                    const Quaternion turn = mount * v->restTurn[static_cast<std::size_t>(i)];
                    wheel->transform().setPositionAndRotation(fromBt(centre), turn);
                }
            }
            c.wheelsOnGround_ = onGround;
            // From km/h to metres per second: 36 becomes 10.
            c.forwardSpeed_ = v->vehicle->getCurrentSpeedKmHour() / 3.6f;
        }
        writingBack = false;
    }

    // Settings come first, as they may queue work for flush(). Vehicles need their chassis in the
    // world, and forces need the rebuilt mass and inertia. Wheels are placed after writeBack(),
    // which moves the objects they may hang under. Events come last, so hooks see the new poses.
    void step(float dt) {
        pollSettings();
        flush();
        prepareVehicles();
        applyForces(dt);
        driveVehicles();
        // With 0 as the most substeps, Bullet takes one step of exactly `dt` and saves up no time
        // for later.
        world.stepSimulation(dt, 0);
        writeBack();
        placeWheels();
        deliverEvents();
    }

    // ------------------------------------------------------------------------------------
    // Ray casts.

    struct ClosestVisibleHit : btCollisionWorld::RayResultCallback {
        const Impl& impl;
        Vector3 origin;
        int layerMask;
        ColliderRecord* hit = nullptr;
        btVector3 normal;

        ClosestVisibleHit(const Impl& i, Vector3 from, int mask)
            : impl(i), origin(from), layerMask(mask) {}

        // Rays pass through triggers. As with the wheels, Bullet's group and mask test is
        // replaced; layers are checked once the collider is known.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return !(o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
        }

        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
            // Returning the fraction unchanged means the hit is ignored and the search goes on
            // behind it.
            if (r.m_hitFraction >= m_closestHitFraction) {
                return m_closestHitFraction;
            }
            // For a compound, Bullet puts the child's index into this field.
            const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            ColliderRecord* c = impl.colliderOf(r.m_collisionObject, child);
            if (!c) {
                return m_closestHitFraction;
            }
            // The mask has bits for layers 0 to 31, so other layers are never hit: layer 3 needs
            // the bit of value 8. A collider that contains the ray's start is ignored too, which
            // lets a ray begin inside a character's own capsule.
            const int layer = c->component->object().layer();
            if (layer < 0 || layer > 31 || !((layerMask >> layer) & 1) ||
                c->component->containsPoint(origin)) {
                return m_closestHitFraction;
            }
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            hit = c;
            // Some shapes report the normal in their object's axes; it is then turned into the
            // world's.
            normal = normalInWorld
                         ? r.m_hitNormalLocal
                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            return r.m_hitFraction;
        }
    };

    std::optional<RaycastHit> raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                      int layerMask) {
        const Vector3 dir = direction.normalized();
        const float reach = std::min(maxDistance, kFarthestRay);
        // A zero direction gives no ray. The negated comparison rejects a distance that isn't a
        // number as well as 0 and negative ones.
        if (dir.sqrMagnitude() == 0 || !(reach > 0)) {
            return std::nullopt;
        }
        // Lets the ray see objects added, moved or changed since the last step, and works before
        // the first step too.
        flush();
        if (aabbsStale) {
            world.updateAabbs();
            aabbsStale = false;
        }
        ClosestVisibleHit cb(*this, origin, layerMask);
        world.rayTest(toBt(origin), toBt(origin + dir * reach), cb);
        if (!cb.hit) {
            return std::nullopt;
        }
        RaycastHit hit;
        // The hit fraction is a share of the tested segment: 0.25 of a reach of 40 is a distance
        // of 10.
        hit.distance = cb.m_closestHitFraction * reach;
        hit.point = origin + dir * hit.distance;
        hit.normal = fromBt(cb.normal).normalized();
        hit.collider = cb.hit->component;
        return hit;
    }
};

// ----------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Runtime& runtime) : impl_(std::make_unique<Impl>(runtime, *this)) {
    RuntimeInternals(runtime).addTransformObserver(*this);
}

PhysicsWorld::~PhysicsWorld() {
    RuntimeInternals(impl_->runtime).removeTransformObserver(*this);
    // Components can outlive this world. Clearing their pointers keeps their later disable and
    // destroy calls from reaching freed memory; disabled components are in the set too, as they
    // still hold the pointer.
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
    return impl_->raycast(origin, direction, maxDistance, layerMask);
}

Vector3 PhysicsWorld::gravity() const {
    return fromBt(impl_->world.getGravity());
}

void PhysicsWorld::setGravity(Vector3 gravity) {
    impl_->world.setGravity(toBt(gravity));
    // Each body has its own copy of the gravity, set in rebuildBody(), so each must be rebuilt to
    // take the new value.
    for (Impl::BodyRecord* b : impl_->bodyList) {
        impl_->markBodyDirty(*b);
    }
}

void PhysicsWorld::physicsStep(double step) {
    impl_->step(static_cast<float>(step));
}

void PhysicsWorld::transformChanged(SceneObject& object) {
    Impl& i = *impl_;
    // Moves made by the world itself are ignored, and without registered colliders or bodies there
    // is nothing to follow.
    if (i.writingBack || i.byObject.empty()) {
        return;
    }
    // An object moved several times in a row is listed once; other repeats are dropped in
    // processMoved().
    if (i.moved.empty() || i.moved.back().get() != &object) {
        i.moved.emplace_back(object);
    }
    // While the game is paused no step comes to take them; keep the list short.
    if (i.moved.size() >= kMovedBacklog) {
        // This updates poses and queues what needs rebuilding, but leaves the rebuilding to the
        // next flush.
        i.processMoved();
    }
}

void PhysicsWorld::addCollider(Collider& collider) {
    impl_->addCollider(collider);
}
void PhysicsWorld::removeCollider(Collider& collider) {
    impl_->removeCollider(collider);
}
void PhysicsWorld::colliderDestroyed(Collider& collider) {
    impl_->colliderDestroyed(collider);
}

void PhysicsWorld::colliderChanged(Collider& collider) {
    const auto it = impl_->colliders.find(&collider);
    // A collider that isn't registered is left alone; when it is added, it is built from its
    // values at that time.
    if (it != impl_->colliders.end()) {
        impl_->unplace(*it->second);
        impl_->queue(*it->second);
    }
}

void PhysicsWorld::addBody(Rigidbody& body) {
    impl_->addBody(body);
}
void PhysicsWorld::removeBody(Rigidbody& body) {
    impl_->removeBody(body);
}

void PhysicsWorld::bodyDestroyed(Rigidbody& body) {
    impl_->removeBody(body);
    // Only destruction removes a component from `clients`. After a plain removeBody() it still
    // holds a pointer to this world, which the destructor must be able to clear.
    impl_->clients.erase(&body);
}

void PhysicsWorld::addVehicle(RaycastVehicle& vehicle) {
    impl_->addVehicle(vehicle);
}
void PhysicsWorld::removeVehicle(RaycastVehicle& vehicle) {
    impl_->removeVehicle(vehicle);
}

void PhysicsWorld::vehicleDestroyed(RaycastVehicle& vehicle) {
    // The Bullet vehicle is taken down first; after that the world no longer needs to tell the
    // component when it goes.
    impl_->removeVehicle(vehicle);
    impl_->clients.erase(&vehicle);
}

} // namespace canopy

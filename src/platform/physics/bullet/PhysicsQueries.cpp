#include "platform/physics/bullet/PhysicsQueries.hpp"

#include "platform/physics/bullet/BodyRecord.hpp"
#include "platform/physics/bullet/BulletMath.hpp"
#include "platform/scene/SceneObject.hpp"

#include <BulletCollision/CollisionShapes/btSphereShape.h>

namespace canopy::platform {
namespace {

bool solid(const btCollisionObject* o) {
    return !(o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
}

/// Whether a query from `origin` may meet this collider: on a layer of the mask, not holding
/// the origin (a query from inside a body passes out of it) and let through by the filter.
bool counts(const ColliderRecord* c, const SweepQuery& q) {
    if (!c) {
        return false;
    }
    const int layer = c->component->object().layer();
    if (layer < 0 || layer > 31 || !((q.layerMask >> layer) & 1) ||
        c->component->containsPoint(q.origin)) {
        return false;
    }
    return !q.filter || !*q.filter || (*q.filter)(*c->component);
}

/// What both queries keep while Bullet reports what they reach: the nearest collider the query
/// may meet and its normal in world axes.
template <class Callback> struct NearestHit : Callback {
    SweepQuery query;
    const ColliderRecord* hit = nullptr;
    btVector3 normal;

    explicit NearestHit(const SweepQuery& q) : query(q) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return solid(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    /// Keeps a result nearer than the nearest so far when the query may meet its collider;
    /// answers the fraction to go on searching within.
    template <class Result>
    btScalar keep(const Result& r, const btCollisionObject* object, bool normalInWorld) {
        if (r.m_hitFraction >= this->m_closestHitFraction) {
            return this->m_closestHitFraction;
        }
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const ColliderRecord* c = colliderOf(object, child);
        if (!counts(c, query)) {
            return this->m_closestHitFraction;
        }
        this->m_closestHitFraction = r.m_hitFraction;
        hit = c;
        normal = normalInWorld ? r.m_hitNormalLocal
                               : object->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

struct ClosestVisibleHit : NearestHit<btCollisionWorld::RayResultCallback> {
    using NearestHit::NearestHit;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        const btScalar within = keep(r, r.m_collisionObject, normalInWorld);
        if (within == r.m_hitFraction) {
            m_collisionObject = r.m_collisionObject; // Kept: Bullet's hasHit() says so.
        }
        return within;
    }
};

struct FirstSweptHit : NearestHit<btCollisionWorld::ConvexResultCallback> {
    using NearestHit::NearestHit;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        return keep(r, r.m_hitCollisionObject, normalInWorld);
    }
};

RaycastHit hitAt(const SweepQuery& q, float fraction, const btVector3& normal,
                 const ColliderRecord& c) {
    RaycastHit hit;
    hit.distance = fraction * q.reach;
    hit.point = q.origin + q.direction * hit.distance;
    hit.normal = fromBt(normal).normalized();
    hit.collider = c.component;
    return hit;
}

} // namespace

std::optional<RaycastHit> PhysicsQueries::raycast(const btCollisionWorld& world, Vector3 origin,
                                                  Vector3 direction, float reach, int layerMask) {
    const SweepQuery query{origin, direction, reach, layerMask, nullptr};
    ClosestVisibleHit cb(query);
    world.rayTest(toBt(origin), toBt(origin + direction * reach), cb);
    if (!cb.hit) {
        return std::nullopt;
    }
    return hitAt(query, cb.m_closestHitFraction, cb.normal, *cb.hit);
}

std::optional<RaycastHit> PhysicsQueries::sphereCast(const btCollisionWorld& world,
                                                     const SweepQuery& query, float radius) {
    const btSphereShape sphere(radius);
    btTransform from;
    from.setIdentity();
    from.setOrigin(toBt(query.origin));
    btTransform to = from;
    to.setOrigin(toBt(query.origin + query.direction * query.reach));
    FirstSweptHit cb(query);
    world.convexSweepTest(&sphere, from, to, cb);
    if (!cb.hit) {
        return std::nullopt;
    }
    return hitAt(query, cb.m_closestHitFraction, cb.normal, *cb.hit);
}

} // namespace canopy::platform

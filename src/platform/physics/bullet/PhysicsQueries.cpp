#include "platform/physics/bullet/PhysicsQueries.hpp"

#include "platform/physics/bullet/BodyRecord.hpp"
#include "platform/physics/bullet/BulletMath.hpp"
#include "platform/scene/SceneObject.hpp"

namespace canopy::platform {
namespace {

struct ClosestVisibleHit : btCollisionWorld::RayResultCallback {
    Vector3 origin;
    int layerMask;
    const ColliderRecord* hit = nullptr;
    btVector3 normal;

    ClosestVisibleHit(Vector3 from, int mask) : origin(from), layerMask(mask) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return !(o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        if (r.m_hitFraction >= m_closestHitFraction) {
            return m_closestHitFraction;
        }
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const ColliderRecord* c = colliderOf(r.m_collisionObject, child);
        if (!c) {
            return m_closestHitFraction;
        }
        const int layer = c->component->object().layer();
        if (layer < 0 || layer > 31 || !((layerMask >> layer) & 1) ||
            c->component->containsPoint(origin)) {
            return m_closestHitFraction;
        }
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hit = c;
        normal = normalInWorld
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

} // namespace

std::optional<RaycastHit> PhysicsQueries::raycast(const btCollisionWorld& world, Vector3 origin,
                                                  Vector3 direction, float reach, int layerMask) {
    ClosestVisibleHit cb(origin, layerMask);
    world.rayTest(toBt(origin), toBt(origin + direction * reach), cb);
    if (!cb.hit) {
        return std::nullopt;
    }
    RaycastHit hit;
    hit.distance = cb.m_closestHitFraction * reach;
    hit.point = origin + direction * hit.distance;
    hit.normal = fromBt(cb.normal).normalized();
    hit.collider = cb.hit->component;
    return hit;
}

} // namespace canopy::platform

/*
 * Sets up the Bullet world with gravity along negative y and decides which broadphase pairs go on
 * to contact tests. The filter casts user pointers to RecordEntry, so every object added must
 * carry one or null.
 */
#include "platform/physics/bullet/BulletWorld.hpp"

#include "platform/physics/bullet/ColliderRecord.hpp"

namespace canopy::platform {

bool BulletWorld::PairFilter::needBroadphaseCollision(btBroadphaseProxy* a,
                                                      btBroadphaseProxy* b) const {
    // A custom filter replaces Bullet's own group test, so both directions are checked here.
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask)) {
        return false;
    }
    const auto* ea = static_cast<const RecordEntry*>(
        static_cast<btCollisionObject*>(a->m_clientObject)->getUserPointer());
    const auto* eb = static_cast<const RecordEntry*>(
        static_cast<btCollisionObject*>(b->m_clientObject)->getUserPointer());
    // The colliders of one body never meet each other.
    return !(ea && eb && ea->body && ea->body == eb->body);
}

BulletWorld::BulletWorld(float gravity)
    : dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
    world.setGravity(btVector3(0, -gravity, 0));
    world.getPairCache()->setOverlapFilterCallback(&filter);
}

void BulletWorld::removeEverything() {
    // Runs from the end, as each removal shrinks the array.
    for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i) {
        world.removeCollisionObject(world.getCollisionObjectArray()[i]);
    }
}

} // namespace canopy::platform

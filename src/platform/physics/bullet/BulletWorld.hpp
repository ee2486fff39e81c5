#pragma once
// Bullet's dynamics world as the physics world builds it: the broadphase groups that say who
// may meet whom, and the filter that keeps one body's colliders from meeting each other.

#include <btBulletDynamicsCommon.h>

namespace canopy::platform {

// Who may meet whom in the broadphase. Bodies' solid colliders collide with solids and
// touch triggers; a body's trigger touches solids; a static trigger touches bodies only.
// Two triggers, or two static colliders, never meet.
constexpr int kBodySolid = 1 << 0;
constexpr int kBodyTrigger = 1 << 1;
constexpr int kStaticSolid = 1 << 2;
constexpr int kStaticTrigger = 1 << 3;
constexpr int kBodySolidMask = kBodySolid | kStaticSolid | kBodyTrigger | kStaticTrigger;
constexpr int kBodyTriggerMask = kBodySolid | kStaticSolid;
constexpr int kStaticSolidMask = kBodySolid | kBodyTrigger;
constexpr int kStaticTriggerMask = kBodySolid;

struct BulletWorld {
    struct PairFilter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
    };

    explicit BulletWorld(float gravity);
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    /// Takes every collision object out, while their owners still hold them.
    void removeEverything();

    PairFilter filter; // Before the world, which keeps a pointer to it.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
};

} // namespace canopy::platform

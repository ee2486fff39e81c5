#pragma once
// A bare Bullet world built directly, with none of our components, records or events: the
// yardstick the physics benchmark steps beside PhysicsWorld to show what our layer costs on
// top of Bullet. It uses the same solver settings as PhysicsWorld. Bullet stays in the .cpp,
// a benchmark's own file; the build links Bullet to the benchmarks for it.

#include "platform/math/Vector3.hpp"

#include <memory>

namespace canopy {

class PhysicsReferenceWorld {
public:
    PhysicsReferenceWorld();
    ~PhysicsReferenceWorld();
    PhysicsReferenceWorld(const PhysicsReferenceWorld&) = delete;
    PhysicsReferenceWorld& operator=(const PhysicsReferenceWorld&) = delete;

    void addStaticBox(Vector3 center, Vector3 size);
    /// A static box that reports contacts but does not collide, as our trigger zones are.
    void addTriggerBox(Vector3 center, Vector3 size);
    void addDynamicSphere(Vector3 center, float radius, float mass);

    /// One Bullet step of `dt` seconds.
    void step(float dt);
    Vector3 bodyPosition(int index) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace canopy

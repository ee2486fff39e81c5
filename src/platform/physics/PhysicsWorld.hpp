#pragma once
// The physics service: a Bullet world holding every enabled collider and body of a runtime.
// Each physics step applies the forces added since the last one and the vehicles' controls,
// simulates 0.02 s, writes the bodies' poses back to their transforms (and the vehicles'
// wheels to theirs) and then delivers trigger enter and leave events. Ray casts query the
// same world. Bullet stays in the implementation: this file and the parts in physics/bullet/
// (bodies and colliders, body motion, trigger contacts, queries, vehicles).

#include "platform/math/Ray.hpp"
#include "platform/math/Vector3.hpp"
#include "platform/scene/Service.hpp"

#include <functional>
#include <limits>
#include <memory>
#include <optional>

namespace canopy {

class Collider;
class RaycastVehicle;
class Rigidbody;
class Runtime;

struct RaycastHit {
    float distance = 0;
    Vector3 point;
    Vector3 normal;
    /// The collider hit; it stays valid until the end of the frame.
    Collider* collider = nullptr;
};

class PhysicsWorld : public Service, public TransformObserver {
public:
    static constexpr float kGravity = 9.81f;
    /// Layer masks: bit n selects objects on layer n.
    static constexpr int kAllLayers = ~0;
    /// Every layer but 2, which holds what ray casts should pass through.
    static constexpr int kDefaultRaycastLayers = ~(1 << 2);
    static constexpr float kUnlimited = std::numeric_limits<float>::infinity();

    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The closest collider along the ray within `maxDistance`, skipping trigger volumes,
    /// colliders whose volume holds the origin and objects outside `layerMask`.
    std::optional<RaycastHit> raycast(Vector3 origin, Vector3 direction,
                                      float maxDistance = kUnlimited,
                                      int layerMask = kDefaultRaycastLayers);
    std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance = kUnlimited,
                                      int layerMask = kDefaultRaycastLayers) {
        return raycast(ray.origin, ray.direction, maxDistance, layerMask);
    }

    /// Which colliders a query may meet, asked of each it reaches (true: it counts).
    using QueryFilter = std::function<bool(const Collider&)>;

    /// The first collider a sphere of `radius` meets when swept from `origin` along
    /// `direction` for at most `maxDistance`, skipping what the ray cast skips and whatever
    /// `filter` refuses; `distance` is how far the sphere's centre travelled before touching,
    /// `point` where the centre then is.
    std::optional<RaycastHit> sphereCast(Vector3 origin, float radius, Vector3 direction,
                                         float maxDistance, int layerMask = kDefaultRaycastLayers,
                                         const QueryFilter& filter = {});

    Vector3 gravity() const;
    void setGravity(Vector3 gravity);

private:
    friend class Collider;
    friend class RaycastVehicle;
    friend class Rigidbody;

    // Service and TransformObserver: called by the runtime.
    void physicsStep(double step) override;
    void transformChanged(SceneObject& object) override;

    // Called by the components from their activation, deactivation and destruction hooks
    // and when their shape or settings change.
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void colliderDestroyed(Collider& collider);
    void colliderChanged(Collider& collider);
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);
    void bodyDestroyed(Rigidbody& body);
    void addVehicle(RaycastVehicle& vehicle);
    void removeVehicle(RaycastVehicle& vehicle);
    void vehicleDestroyed(RaycastVehicle& vehicle);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace canopy

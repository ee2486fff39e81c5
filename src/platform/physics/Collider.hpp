#pragma once
// The base of every collider: box, sphere, capsule and the static ground mesh. A collider on
// an object under a body (an enabled Rigidbody on it or on a parent) moves with that body;
// otherwise it is static. Trigger volumes report enter and leave events instead of
// colliding. Depends on the scene model only; the physics world keeps the Bullet side.

#include "platform/math/Quaternion.hpp"
#include "platform/math/Vector3.hpp"
#include "platform/scene/Component.hpp"

#include <cstdint>
#include <vector>

namespace canopy {

template <class T> class TypeBuilder;
class PhysicsWorld;
class Rigidbody;

/// What the physics world builds a collider's Bullet shape from, before the object's scale.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vector3 size;      // Box: full size. Sphere: (radius, 0, 0). Capsule: (radius, height, 0).
    int direction = 1; // Capsule: its long axis, 0 x, 1 y, 2 z.
    std::uint64_t meshVersion = 0; // Mesh: bumped whenever its triangles change.

    bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component {
public:
    static void describe(TypeBuilder<Collider>& t);

    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);
    Vector3 center() const { return center_; }
    void setCenter(Vector3 center);

    /// The collider's surface in world space as triangles (for navigation baking and
    /// debugging); appends to both lists, indices into `vertices`.
    virtual void appendWorldTriangles(std::vector<Vector3>& vertices,
                                      std::vector<int>& indices) const = 0;

    /// The shape description in the collider's own units.
    virtual ColliderShape shape() const = 0;
    /// The same with the object's world scale applied (what the physics world builds).
    ColliderShape scaledShape() const;
    /// Whether a world point lies inside the volume (never for a mesh, which is a surface).
    bool containsPoint(Vector3 world) const;
    /// The body this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const;

    /// World position of the shape's centre and the shape's world rotation.
    Vector3 worldCenter() const;
    Quaternion worldRotation() const;

protected:
    /// Registers the fields every collider shares.
    template <class T> static void describeShared(TypeBuilder<T>& t) {
        t.field("isTrigger", &Collider::isTrigger_).field("center", &Collider::center_);
    }
    /// Subclasses call this when their shape changes (size, radius) so the world rebuilds it.
    void shapeChanged();
    /// Box, sphere and capsule surfaces, from the scaled shape and the world pose.
    void appendPrimitiveTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    bool isTrigger_ = false;
    Vector3 center_;

private:
    friend class PhysicsWorld;
    void forgetWorld() { world_ = nullptr; } // The world goes before its colliders.

    PhysicsWorld* world_ = nullptr; // Set from the first activation until destruction.
};

} // namespace canopy

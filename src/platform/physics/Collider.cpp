/*
 * Turns a collider's own measurements into world-space facts: its scaled shape, whether a point is
 * inside, which body carries it and the triangles of its surface. Subclasses supply shape();
 * scaledShape() applies the object's scale, and the point test and the triangle builder start from
 * that result. Enabling, disabling, destroying and changing a collider are passed on to the
 * physics world, which is looked up at the first activation that finds one.
 */
#include "platform/physics/Collider.hpp"

#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/scene/SceneObject.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace canopy {
namespace {

Vector3 absolute(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// An axis other than 0 or 2 reads y.
float axisOf(Vector3 v, int axis) {
    return axis == 0 ? v.x : (axis == 2 ? v.z : v.y);
}

/// Turns a point of a capsule built along y onto the capsule's own axis, keeping winding.
Vector3 ontoAxis(Vector3 p, int axis) {
    // A quarter turn, not a mirror: the tip (0, 1, 0) goes to (1, 0, 0), and one minus sign keeps
    // the triangles facing outward.
    if (axis == 0) {
        return {p.y, -p.x, p.z};
    }
    if (axis == 2) {
        return {p.x, -p.z, p.y};
    }
    return p;
}

/// A capsule (a sphere when `halfSegment` is 0) as rings of latitude, outward winding.
void appendRounded(float radius, float halfSegment, int axis, Vector3 center, Quaternion rotation,
                   std::vector<Vector3>& vertices, std::vector<int>& indices) {
    constexpr int kSides = 12;
    // Each cap has four rings, so there are 8 rings of 12 points, 96 vertices in all. The lower
    // cap's latitudes are -90, -60, -30 and 0 degrees, the upper cap's 0, 30, 60 and 90. The two
    // rings at 0 bound the straight part; for a sphere they coincide.
    constexpr int kRingsPerCap = 3;
    const int base = static_cast<int>(vertices.size());
    int rings = 0;
    for (int cap = 0; cap < 2; ++cap) {
        const float offset = cap == 0 ? -halfSegment : halfSegment;
        for (int r = 0; r <= kRingsPerCap; ++r) {
            const float t = static_cast<float>(cap == 0 ? r : r + kRingsPerCap) /
                            static_cast<float>(2 * kRingsPerCap);
            const float lat = (t - 0.5f) * std::numbers::pi_v<float>;
            for (int s = 0; s < kSides; ++s) {
                const float lon = 2.0f * std::numbers::pi_v<float> * static_cast<float>(s) /
                                  static_cast<float>(kSides);
                const Vector3 p{radius * std::cos(lat) * std::cos(lon),
                                radius * std::sin(lat) + offset,
                                radius * std::cos(lat) * std::sin(lon)};
                vertices.push_back(center + rotation * ontoAxis(p, axis));
            }
            ++rings;
        }
    }
    for (int r = 0; r + 1 < rings; ++r) {
        for (int s = 0; s < kSides; ++s) {
            // The corners a and b lie one above the other, c and d are their neighbours; the
            // modulo closes the ring. At longitude 0, b - a points up and c - a towards +z, so
            // their cross product points along +x, outward.
            const int a = base + r * kSides + s;
            const int b = base + (r + 1) * kSides + s;
            const int c = base + r * kSides + (s + 1) % kSides;
            const int d = base + (r + 1) * kSides + (s + 1) % kSides;
            indices.insert(indices.end(), {a, b, c, c, b, d});
        }
    }
}

} // namespace

void Collider::describe(TypeBuilder<Collider>& t) {
    describeShared(t);
}

namespace {
const TypeRegistration<Collider> registration("Collider");
} // namespace

void Collider::setTrigger(bool trigger) {
    if (isTrigger_ != trigger) {
        isTrigger_ = trigger;
        shapeChanged();
    }
}

void Collider::setCenter(Vector3 center) {
    if (!(center_ == center)) {
        center_ = center;
        shapeChanged();
    }
}

// Before the first activation there is no world to tell; it reads the current shape when the
// collider is added.
void Collider::shapeChanged() {
    if (world_) {
        world_->colliderChanged(*this);
    }
}

void Collider::onEnable() {
    if (!world_) {
        world_ = runtime().findService<PhysicsWorld>();
    }
    if (world_) {
        world_->addCollider(*this);
    }
}

// The world pointer stays set while disabled, so that onDestroy() can still reach the world.
void Collider::onDisable() {
    if (world_) {
        world_->removeCollider(*this);
    }
}

void Collider::onDestroy() {
    if (world_) {
        world_->colliderDestroyed(*this);
    }
    world_ = nullptr;
}

ColliderShape Collider::scaledShape() const {
    ColliderShape s = shape();
    // Mirrored objects have negative scales; a volume needs only their magnitude.
    const Vector3 scale = absolute(transform().lossyScale());
    switch (s.kind) {
    case ColliderShape::Kind::Box:
        // The function is named in full because the local variable `scale` hides it.
        s.size = absolute(canopy::scale(s.size, scale));
        break;
    case ColliderShape::Kind::Sphere:
        // A sphere can't be stretched, so the largest scale wins: radius 0.5 under scale (1, 2, 3)
        // becomes 1.5.
        s.size.x = std::fabs(s.size.x) * std::max({scale.x, scale.y, scale.z});
        break;
    case ColliderShape::Kind::Capsule: {
        const int a = std::clamp(s.direction, 0, 2);
        // The radius follows the larger scale across the axis, the height the scale along it.
        // Along y, radius 0.5 and height 2 under scale (2, 3, 1) become radius 1 and height 6.
        const float across = std::max(a == 0 ? 0.0f : scale.x,
                                      std::max(a == 1 ? 0.0f : scale.y, a == 2 ? 0.0f : scale.z));
        s.size.x = std::fabs(s.size.x) * across;
        s.size.y = std::fabs(s.size.y) * axisOf(scale, a);
        s.direction = a;
        break;
    }
    case ColliderShape::Kind::Mesh:
        // A mesh has no size of its own, so this field carries the scale for its vertices.
        s.size = scale;
        break;
    }
    return s;
}

Vector3 Collider::worldCenter() const {
    return transform().transformPoint(center_);
}

Quaternion Collider::worldRotation() const {
    return transform().rotation();
}

bool Collider::containsPoint(Vector3 world) const {
    const ColliderShape s = scaledShape();
    // The point is brought into the collider's own axes by undoing the rotation only; the scale is
    // already in the sizes. Points exactly on the surface count as inside.
    const Vector3 p = worldRotation().inverse() * (world - worldCenter());
    switch (s.kind) {
    case ColliderShape::Kind::Box:
        return std::fabs(p.x) <= s.size.x * 0.5f && std::fabs(p.y) <= s.size.y * 0.5f &&
               std::fabs(p.z) <= s.size.z * 0.5f;
    case ColliderShape::Kind::Sphere:
        return p.sqrMagnitude() <= s.size.x * s.size.x;
    case ColliderShape::Kind::Capsule: {
        const float radius = s.size.x;
        // Half the distance between the cap centres. A capsule shorter than its diameter gets 0
        // and acts as a sphere.
        const float half = std::max(0.0f, s.size.y * 0.5f - radius);
        Vector3 onAxis;
        // Clamping finds the nearest point of the middle segment; the point is inside when it lies
        // within the radius of that.
        const float t = std::clamp(axisOf(p, s.direction), -half, half);
        (s.direction == 0 ? onAxis.x : (s.direction == 2 ? onAxis.z : onAxis.y)) = t;
        return (p - onAxis).sqrMagnitude() <= radius * radius;
    }
    case ColliderShape::Kind::Mesh:
        return false;
    }
    return false;
}

Rigidbody* Collider::attachedRigidbody() const {
    // The search begins at the collider's own object and climbs. A disabled body is passed over,
    // so an enabled one further up can take its place.
    for (const SceneObject* o = &object(); o; o = o->parent()) {
        for (Rigidbody* body : o->getComponents<Rigidbody>()) {
            if (body->isActiveAndEnabled()) {
                return body;
            }
        }
    }
    return nullptr;
}

void Collider::appendPrimitiveTriangles(std::vector<Vector3>& vertices,
                                        std::vector<int>& indices) const {
    const ColliderShape s = scaledShape();
    const Vector3 c = worldCenter();
    const Quaternion q = worldRotation();
    switch (s.kind) {
    case ColliderShape::Kind::Box: {
        // Corner i has +x when bit 0 is set, +y for bit 1, +z for bit 2.
        const Vector3 h = s.size * 0.5f;
        // The lists may already hold other colliders' triangles, so the new indices start at the
        // current vertex count.
        const int base = static_cast<int>(vertices.size());
        for (int i = 0; i < 8; ++i) {
            const Vector3 local{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
            vertices.push_back(c + q * local);
        }
        // Each face's corners in the order that makes cross(b - a, c - a) point outward.
        constexpr std::array<std::array<int, 4>, 6> kFaces{
            {{2, 6, 7, 3}, {0, 1, 5, 4}, {1, 3, 7, 5}, {0, 4, 6, 2}, {4, 5, 7, 6}, {0, 2, 3, 1}}};
        for (const auto& f : kFaces) {
            indices.insert(indices.end(), {base + f[0], base + f[1], base + f[2], base + f[0],
                                           base + f[2], base + f[3]});
        }
        break;
    }
    case ColliderShape::Kind::Sphere:
        appendRounded(s.size.x, 0, 1, c, q, vertices, indices);
        break;
    case ColliderShape::Kind::Capsule:
        appendRounded(s.size.x, std::max(0.0f, s.size.y * 0.5f - s.size.x), s.direction, c, q,
                      vertices, indices);
        break;
    case ColliderShape::Kind::Mesh:
        break;
    }
}

} // namespace canopy

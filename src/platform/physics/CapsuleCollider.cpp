/*
 * Holds a capsule's radius, height and axis for the shared collider code: the setters report real
 * changes, and the base class scales shape() and makes the triangles.
 */
#include "platform/physics/CapsuleCollider.hpp"

#include "platform/registry/TypeBuilder.hpp"

namespace canopy {

void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& t) {
    describeShared(t);
    t.field("radius", &CapsuleCollider::radius_)
        .field("height", &CapsuleCollider::height_)
        .field("direction", &CapsuleCollider::direction_);
}

namespace {
const TypeRegistration<CapsuleCollider> registration("CapsuleCollider");
} // namespace

void CapsuleCollider::setRadius(float radius) {
    if (radius_ != radius) {
        radius_ = radius;
        shapeChanged();
    }
}

void CapsuleCollider::setHeight(float height) {
    if (height_ != height) {
        height_ = height;
        shapeChanged();
    }
}

// The axis is kept as given; scaledShape() clamps it to 0..2, so 5 acts as 2 there.
void CapsuleCollider::setDirection(int axis) {
    if (direction_ != axis) {
        direction_ = axis;
        shapeChanged();
    }
}

ColliderShape CapsuleCollider::shape() const {
    // The radius travels in x and the height in y; z is unused and stays 0.
    return {ColliderShape::Kind::Capsule, {radius_, height_, 0}, direction_, 0};
}

void CapsuleCollider::appendWorldTriangles(std::vector<Vector3>& vertices,
                                           std::vector<int>& indices) const {
    appendPrimitiveTriangles(vertices, indices);
}

} // namespace canopy

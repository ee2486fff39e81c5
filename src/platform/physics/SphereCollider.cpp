/*
 * Describes a sphere to the shared collider code by its radius alone, and reports radius changes
 * so that the shape can be refreshed.
 */
#include "platform/physics/SphereCollider.hpp"

#include "platform/registry/TypeBuilder.hpp"

namespace canopy {

void SphereCollider::describe(TypeBuilder<SphereCollider>& t) {
    describeShared(t);
    t.field("radius", &SphereCollider::radius_);
}

namespace {
const TypeRegistration<SphereCollider> registration("SphereCollider");
} // namespace

void SphereCollider::setRadius(float radius) {
    // Setting the same radius again returns without a shape change notice.
    if (radius_ != radius) {
        radius_ = radius;
        shapeChanged();
    }
}

ColliderShape SphereCollider::shape() const {
    // The radius goes in the first component; the other two stay zero.
    return {ColliderShape::Kind::Sphere, {radius_, 0, 0}, 1, 0};
}

void SphereCollider::appendWorldTriangles(std::vector<Vector3>& vertices,
                                          std::vector<int>& indices) const {
    appendPrimitiveTriangles(vertices, indices);
}

} // namespace canopy

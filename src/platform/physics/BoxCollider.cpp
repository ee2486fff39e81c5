/*
 * Feeds a box's size to the shared collider code: setSize() reports a real change, shape() hands
 * out the unscaled size, and the base class scales it and makes the triangles.
 */
#include "platform/physics/BoxCollider.hpp"

#include "platform/registry/TypeBuilder.hpp"

namespace canopy {

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) {
    describeShared(t);
    t.field("size", &BoxCollider::size_);
}

namespace {
const TypeRegistration<BoxCollider> registration("BoxCollider");
} // namespace

// Setting the size it already has changes nothing, so the physics world keeps its built shape.
void BoxCollider::setSize(Vector3 size) {
    if (!(size_ == size)) {
        size_ = size;
        shapeChanged();
    }
}

ColliderShape BoxCollider::shape() const {
    return {ColliderShape::Kind::Box, size_, 1, 0};
}

void BoxCollider::appendWorldTriangles(std::vector<Vector3>& vertices,
                                       std::vector<int>& indices) const {
    appendPrimitiveTriangles(vertices, indices);
}

} // namespace canopy

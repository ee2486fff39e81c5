/*
 * Stores a triangle mesh and hands it out in two forms: a shape description with a change number,
 * and world-space triangles. Broken triangles stay in the stored lists and are filtered each time
 * validTriangles() is called.
 */
#include "platform/physics/MeshCollider.hpp"

#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/SceneObject.hpp"

namespace canopy {

void MeshCollider::describe(TypeBuilder<MeshCollider>& t) {
    describeShared(t);
    t.field("vertices", &MeshCollider::vertices_).field("triangles", &MeshCollider::triangles_);
}

namespace {
const TypeRegistration<MeshCollider> registration("MeshCollider");
} // namespace

void MeshCollider::setMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    ++version_;
    shapeChanged();
}

std::uint64_t MeshCollider::fingerprint() const {
    // The version sits from bit 40 up, the vertex count from bit 20 and the index count at the
    // bottom. Version 1 with 4 vertices and 6 indices gives 2^40 + 4 * 2^20 + 6.
    return (version_ << 40) ^ (static_cast<std::uint64_t>(vertices_.size()) << 20) ^
           static_cast<std::uint64_t>(triangles_.size());
}

ColliderShape MeshCollider::shape() const {
    return {ColliderShape::Kind::Mesh, Vector3::one(), 1, fingerprint()};
}

std::vector<int> MeshCollider::validTriangles() const {
    std::vector<int> valid;
    const int count = static_cast<int>(vertices_.size());
    // Only whole triples pass: of 7 indices the last is ignored.
    for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        const int a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
        if (a >= 0 && b >= 0 && c >= 0 && a < count && b < count && c < count) {
            valid.insert(valid.end(), {a, b, c});
        }
    }
    return valid;
}

void MeshCollider::appendWorldTriangles(std::vector<Vector3>& vertices,
                                        std::vector<int>& indices) const {
    const int base = static_cast<int>(vertices.size());
    const Vector3 c = worldCenter();
    const Quaternion q = worldRotation();
    const Vector3 s = scaledShape().size;
    // Unused vertices are copied too, so an index needs only the base added to it.
    for (const Vector3& v : vertices_) {
        vertices.push_back(c + q * scale(v, s));
    }
    for (const int i : validTriangles()) {
        indices.push_back(base + i);
    }
}

} // namespace canopy

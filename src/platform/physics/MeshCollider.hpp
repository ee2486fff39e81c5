#pragma once
// A triangle-mesh collider for static ground and scenery: vertices in the object's own
// frame and three indices per triangle, given in the scene data. Meant for colliders
// without a body; Bullet does not simulate a moving concave mesh. Depends on Collider.

#include "platform/physics/Collider.hpp"

namespace canopy {

class MeshCollider : public Collider {
public:
    static void describe(TypeBuilder<MeshCollider>& t);

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }
    /// Replaces the mesh; indices outside `vertices` and a trailing partial triangle are
    /// dropped when the shape is built.
    void setMesh(std::vector<Vector3> vertices, std::vector<int> triangles);

    ColliderShape shape() const override;
    void appendWorldTriangles(std::vector<Vector3>& vertices,
                              std::vector<int>& indices) const override;
    /// The triangles that can be built: whole, with every index inside the vertex list.
    std::vector<int> validTriangles() const;

private:
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
    std::uint64_t version_ = 0;
    // Scene files and scenarios write the fields directly; the version follows their size
    // so a rewrite of a different length is noticed too.
    std::uint64_t fingerprint() const;
};

} // namespace canopy

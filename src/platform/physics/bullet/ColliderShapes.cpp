/*
 * Builds a collider's Bullet shape from its scaled description and notes the settings used, which
 * shapeCurrent later compares to see whether a rebuild is due. How `size` is read depends on the
 * kind: full extents for a box, radius in x for a sphere, radius in x and full height in y for a
 * capsule, scale for a mesh. shapeVolume reads it the same way, so the two must change together.
 */
#include "platform/physics/bullet/ColliderShapes.hpp"

#include "platform/physics/MeshCollider.hpp"
#include "platform/physics/bullet/BulletMath.hpp"

#include <algorithm>
#include <numbers>
#include <vector>

namespace canopy::platform {
namespace {

/// Box margins never exceed this share of the smallest half extent.
constexpr float kMarginShare = 0.2f;

std::unique_ptr<btCollisionShape> boxShape(const ColliderShape& s) {
    const btVector3 half = toBt(s.size * 0.5f);
    auto box = std::make_unique<btBoxShape>(half);
    // A smallest half extent of 0.05 caps the margin at 0.01, so thin boxes aren't mostly margin;
    // a negative extent counts as 0.
    const float smallest = std::max(0.0f, std::min({half.x(), half.y(), half.z()}));
    box->setMargin(std::min(box->getMargin(), smallest * kMarginShare));
    return box;
}

std::unique_ptr<btCollisionShape> capsuleShape(const ColliderShape& s) {
    const float radius = s.size.x;
    // Bullet wants only the straight part between the caps: radius 0.5 and height 2 give 1. A
    // height below the diameter gives 0, a sphere.
    const float segment = std::max(0.0f, s.size.y - 2 * radius);
    if (s.direction == 0) {
        return std::make_unique<btCapsuleShapeX>(radius, segment);
    }
    if (s.direction == 2) {
        return std::make_unique<btCapsuleShapeZ>(radius, segment);
    }
    return std::make_unique<btCapsuleShape>(radius, segment);
}

/// The mesh's valid triangles, scaled; an empty shape when it has none.
std::unique_ptr<btCollisionShape> meshShape(ColliderRecord& c, const ColliderShape& s) {
    const auto* meshCollider = dynamic_cast<const MeshCollider*>(c.component);
    const std::vector<int> triangles =
        meshCollider ? meshCollider->validTriangles() : std::vector<int>{};
    if (triangles.empty()) {
        return std::make_unique<btEmptyShape>();
    }
    c.mesh = std::make_unique<btTriangleMesh>();
    const auto& v = meshCollider->vertices();
    for (std::size_t i = 0; i < triangles.size(); i += 3) {
        c.mesh->addTriangle(toBt(v[triangles[i]]), toBt(v[triangles[i + 1]]),
                            toBt(v[triangles[i + 2]]));
    }
    // The Bullet shape points at the mesh instead of copying its triangles, so the record has to
    // keep the mesh as long as the shape.
    auto shape = std::make_unique<btBvhTriangleMeshShape>(c.mesh.get(), true);
    shape->setLocalScaling(toBt(s.size));
    return shape;
}

} // namespace

void buildShape(ColliderRecord& c) {
    const ColliderShape s = c.component->scaledShape();
    c.builtUnscaled = c.component->shape();
    c.built = s;
    c.builtTrigger = c.component->isTrigger();
    c.builtCenter = c.component->center();
    c.mesh.reset();
    switch (s.kind) {
    case ColliderShape::Kind::Box:
        c.shape = boxShape(s);
        break;
    case ColliderShape::Kind::Sphere:
        c.shape = std::make_unique<btSphereShape>(s.size.x);
        break;
    case ColliderShape::Kind::Capsule:
        c.shape = capsuleShape(s);
        break;
    case ColliderShape::Kind::Mesh:
        c.shape = meshShape(c, s);
        break;
    }
}

float shapeVolume(const ColliderShape& s) {
    constexpr float kPi = std::numbers::pi_v<float>;
    switch (s.kind) {
    case ColliderShape::Kind::Box:
        return s.size.x * s.size.y * s.size.z;
    case ColliderShape::Kind::Sphere:
        return 4.0f / 3.0f * kPi * s.size.x * s.size.x * s.size.x;
    case ColliderShape::Kind::Capsule: {
        const float r = s.size.x;
        // A cylinder plus one full sphere for the two caps: radius 0.5 and height 2 give about
        // 0.785 + 0.524 = 1.309.
        return kPi * r * r * std::max(0.0f, s.size.y - 2 * r) + 4.0f / 3.0f * kPi * r * r * r;
    }
    case ColliderShape::Kind::Mesh:
        return 0;
    }
    return 0;
}

} // namespace canopy::platform

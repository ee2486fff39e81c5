#pragma once
// A sphere collider of `radius` around `center`; the object's largest scale axis scales the
// radius. Depends on Collider.

#include "platform/physics/Collider.hpp"

namespace canopy {

class SphereCollider : public Collider {
public:
    static void describe(TypeBuilder<SphereCollider>& t);

    float radius() const { return radius_; }
    void setRadius(float radius);

    ColliderShape shape() const override;
    void appendWorldTriangles(std::vector<Vector3>& vertices,
                              std::vector<int>& indices) const override;

private:
    float radius_ = 0.5f;
};

} // namespace canopy

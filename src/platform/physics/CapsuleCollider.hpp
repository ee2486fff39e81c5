#pragma once
// A capsule collider: `height` from end to end (caps included), `radius`, its long axis
// along `direction` (0 x, 1 y, 2 z) through `center`. The characters' bodies use it; the
// radius may change at run time (swimming widens it). Depends on Collider.

#include "platform/physics/Collider.hpp"

namespace canopy {

class CapsuleCollider : public Collider {
public:
    static void describe(TypeBuilder<CapsuleCollider>& t);

    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    int direction() const { return direction_; }
    void setDirection(int axis);

    ColliderShape shape() const override;
    void appendWorldTriangles(std::vector<Vector3>& vertices,
                              std::vector<int>& indices) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

} // namespace canopy

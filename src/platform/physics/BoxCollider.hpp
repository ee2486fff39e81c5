#pragma once
// A box collider: an oriented box of `size` around `center`, scaled by its object. Used for
// trigger zones, the trees' and stones' volumes and flat ground. Depends on Collider.

#include "platform/physics/Collider.hpp"

namespace canopy {

class BoxCollider : public Collider {
public:
    static void describe(TypeBuilder<BoxCollider>& t);

    Vector3 size() const { return size_; }
    void setSize(Vector3 size);

    ColliderShape shape() const override;
    void appendWorldTriangles(std::vector<Vector3>& vertices,
                              std::vector<int>& indices) const override;

private:
    Vector3 size_ = Vector3::one();
};

} // namespace canopy

#pragma once
// A terrain's height field as static solid ground: a triangle mesh over its cells, built when
// the collider is first activated. With `leaveFlat`, cells lying flat at height 0 are left
// out, for ground whose flat part is a box of its own (bodies slide over a box without
// meeting a mesh's inner edges). The navigation bake walks only the part within
// `walkableWithin` metres of the object along x and z. Depends on MeshCollider and the
// terrain's data.

#include "platform/math/Vector2.hpp"
#include "platform/physics/MeshCollider.hpp"
#include "platform/terrain/TerrainData.hpp"

namespace canopy {

class TerrainCollider : public MeshCollider {
public:
    static void describe(TypeBuilder<TerrainCollider>& t);

    const AssetRef<TerrainData>& terrain() const { return terrain_; }
    void appendWorldTriangles(std::vector<Vector3>& vertices,
                              std::vector<int>& indices) const override;

protected:
    void onCreate() override;

private:
    AssetRef<TerrainData> terrain_;
    bool leaveFlat_ = false;
    Vector2 walkableWithin_{1e6f, 1e6f};
};

} // namespace canopy

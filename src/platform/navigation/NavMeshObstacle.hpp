#pragma once
// Marks the colliders of its object (and, by default, of its children) as obstacles: the
// navigation mesh is carved around them, also where they stand inside a walkable surface's
// tree. Carving happens when the mesh is baked; moving an obstacle later needs a new bake.

#include "platform/scene/Component.hpp"

namespace canopy {

class NavMeshObstacle : public Component {
public:
    static void describe(TypeBuilder<NavMeshObstacle>& t);

    bool includeChildren = true;
};

} // namespace canopy

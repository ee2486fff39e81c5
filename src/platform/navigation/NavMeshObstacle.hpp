#pragma once
// Marks the colliders of its object (and, by default, of its children) as obstacles: the
// navigation mesh is carved around them, also where they stand inside a walkable surface's
// tree. Carving happens when the mesh is baked; an obstacle that goes in play (destroyed,
// deactivated, disabled) or comes tells the navigation service, which bakes the tiles under
// it again at the end of the frame. Moving an obstacle needs a new bake.

#include "platform/scene/Component.hpp"

namespace canopy {

class NavMeshObstacle : public Component {
public:
    static void describe(TypeBuilder<NavMeshObstacle>& t);

    bool includeChildren = true;

protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    void tellNavigation(bool carving);
};

} // namespace canopy

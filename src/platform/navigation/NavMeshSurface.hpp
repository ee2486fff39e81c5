#pragma once
// Marks the colliders of its object (and, by default, of its children) as ground the
// navigation mesh is baked on. Only active, enabled, solid (non-trigger) colliders count.
// Read by the Navigation service when it bakes; it does nothing by itself.

#include "platform/scene/Component.hpp"

namespace canopy {

class NavMeshSurface : public Component {
public:
    static void describe(TypeBuilder<NavMeshSurface>& t);

    /// Whether colliders on descendants are walkable too (a level root marks its whole tree).
    bool includeChildren = true;
};

} // namespace canopy

#pragma once
// What the navigation mesh is baked from: the triangles of the solid, active, enabled
// colliders of the objects marked NavMeshSurface (walkable) and NavMeshObstacle (carved
// out), each collider counted once, and the box each obstacle carves.

#include "platform/navigation/NavMeshBuilder.hpp"

#include <optional>
#include <unordered_map>

namespace canopy {

class NavMeshObstacle;
class Runtime;

/// A box in the world, min and max corners.
struct NavMeshArea {
    Vector3 min, max;
};

class NavMeshSources {
public:
    using CarvedAreas = std::unordered_map<const NavMeshObstacle*, NavMeshArea>;

    /// The scene's geometry; `carved` is filled afresh with the box of each obstacle in it.
    static NavMeshGeometry gather(const Runtime& runtime, CarvedAreas& carved);
    /// The box an obstacle carves as it is now; none when it has no counted collider.
    static std::optional<NavMeshArea> areaOf(const NavMeshObstacle& obstacle);
};

} // namespace canopy

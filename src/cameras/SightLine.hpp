#pragma once
// Keeps the follow camera in sight of its character: a sphere swept from the character's
// chest towards where the camera would stand stops at the first wall, hut, ladder or rock
// between them, and the camera stands there instead. Only the fixed scenery counts: bodies
// (the character itself, stone pieces) and walkers (warriors, villagers) are looked past.
// Depends on the physics world.

#include "platform/math/Vector3.hpp"

namespace canopy {

class PhysicsWorld;
class SceneObject;

struct SightLine {
    Vector3 pivot;       // Where the sweep starts: the character's chest.
    float radius = 0.3f; // Kept clear around the camera, metres.

    /// `wanted`, or the nearest point towards it from the pivot that nothing solid hides;
    /// `target` and what lies under it never count.
    Vector3 clear(PhysicsWorld& world, Vector3 wanted, const SceneObject& target) const;
};

} // namespace canopy

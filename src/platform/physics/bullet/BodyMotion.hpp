#pragma once
// The bodies' side of a physics step: what game code asked of each body (forces, velocity
// changes, moves) goes into Bullet before the step, and the poses and velocities the step
// left come back to the components and their transforms after it.

#include "platform/physics/bullet/BodyRecord.hpp"

#include <vector>

namespace canopy::platform {

struct BodyMotion {
    static void applyForces(const std::vector<BodyRecord*>& bodies, float dt);
    /// Writes the step's poses back; the bodies' triggers follow them.
    static void writeBack(const std::vector<BodyRecord*>& bodies);

private:
    static void applyVelocities(BodyRecord& b, float dt);
    static void applyMove(BodyRecord& b);
};

} // namespace canopy::platform

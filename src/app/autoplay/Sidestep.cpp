#include "app/autoplay/Sidestep.hpp"

#include <cmath>
#include <string_view>

namespace canopy::autoplay {

namespace {

constexpr std::string_view kFollower = "Follower";
/// A follower closer than this, centre to centre, and ahead is walked round, metres (two
/// bodies' radii and a stride).
constexpr float kClearance = 2.2f;
/// How hard the bot turns aside at contact, against its heading's 1.
constexpr float kPush = 1.5f;

} // namespace

void sidestep(const PlayerView& view, const SeenObject& me, float& dx, float& dz) {
    for (const SeenObject& follower : view.named(kFollower, me.position)) {
        const float vx = follower.position.x - me.position.x;
        const float vz = follower.position.z - me.position.z;
        const float distance = std::hypot(vx, vz);
        if (distance > kClearance) {
            break;
        }
        const float ahead = vx * dx + vz * dz;
        if (ahead <= 0 || distance < 1e-3f) {
            continue;
        }
        // Away from the follower, across the heading; straight ahead, to the right.
        float sx = -(vx - ahead * dx);
        float sz = -(vz - ahead * dz);
        const float side = std::hypot(sx, sz);
        if (side < 1e-3f) {
            sx = dz;
            sz = -dx;
        } else {
            sx /= side;
            sz /= side;
        }
        const float push = (kClearance - distance) / kClearance * kPush + 0.5f;
        dx += sx * push;
        dz += sz * push;
    }
}

} // namespace canopy::autoplay

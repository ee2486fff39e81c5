/*
 * Works out the room for marks, then chooses between a marker inside it and an arrow on its edge.
 * Everything is computed from the arguments, with y growing downwards, and nothing is kept between
 * calls.
 */
#include "guidance/MarkerLayout.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace canopy {

Rect MarkerLayout::room(const Rect& area, float scale) {
    const float side = kSide * scale;
    const float top = kTop * scale;
    return {area.x + side, area.y + top, std::max(0.0f, area.width - 2 * side),
            std::max(0.0f, area.height - top - kBottom * scale)};
}

MarkerPlacement MarkerLayout::place(Vector3 projected, float bearing, const Rect& room) {
    // The depth is tested too, because a point behind the camera can still project to coordinates
    // inside the room.
    if (projected.z > 0 && room.contains({projected.x, projected.y})) {
        return {.onScreen = true, .at = {projected.x, projected.y}, .angle = 180};
    }
    return {.onScreen = false, .at = edgePoint(room, bearing, 0), .angle = bearing};
}

Vector2 MarkerLayout::edgePoint(const Rect& room, float angle, float inset) {
    const float radians = angle * std::numbers::pi_v<float> / 180.0f;
    // Angle 0 gives (0, -1), which is up, and 90 gives (1, 0), which is right.
    const Vector2 way{std::sin(radians), -std::cos(radians)};
    const float halfW = std::max(0.0f, room.width * 0.5f - inset);
    const float halfH = std::max(0.0f, room.height * 0.5f - inset);
    const float inf = std::numeric_limits<float>::infinity();
    // Lengths along the line to a side edge and to the top or bottom; the shorter is where it
    // leaves. In a 1180 by 330 room at 45 degrees they are about 834 and 233, so it leaves through
    // the top. An axis the line barely moves along counts as infinitely far, which avoids dividing
    // by almost zero.
    const float alongX = std::fabs(way.x) > 1e-6f ? halfW / std::fabs(way.x) : inf;
    const float alongY = std::fabs(way.y) > 1e-6f ? halfH / std::fabs(way.y) : inf;
    const float reach = std::min(alongX, alongY);
    return {room.x + room.width * 0.5f + way.x * reach,
            room.y + room.height * 0.5f + way.y * reach};
}

} // namespace canopy

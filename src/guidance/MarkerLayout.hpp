#pragma once
// Where the way's marks go on the screen: a marker over the target where the player can see
// it, otherwise an arrow at the edge of the room the marks keep to, pointing the way round
// the player (up ahead, right to the right, down behind). The room leaves the screen's top
// to the countdown, the step line and the counters, and its bottom to the sticks and the
// action buttons, and it stays within the screen's safe area. Plain functions in screen
// pixels; depends on platform/math.
//
//     const Rect room = MarkerLayout::room({0, 0, 1280, 720}, 1);    // 50, 150, 1180, 330
//     MarkerLayout::place({900, 600, 12}, 135, room);               // the arrow, lower right

#include "platform/math/Vector2.hpp"
#include "platform/math/Vector3.hpp"

namespace canopy {

struct MarkerPlacement {
    bool onScreen = false; // The marker over the target; otherwise the edge arrow.
    Vector2 at;            // The marker's tip, or the arrow's centre.
    float angle = 0;       // The arrow's way, degrees clockwise from up.
};

class MarkerLayout {
public:
    /// Reference pixels kept free of marks along each edge.
    static constexpr float kSide = 50;
    static constexpr float kTop = 150;
    static constexpr float kBottom = 240;

    /// The room within `area` (the screen's safe area, in screen pixels) at `scale` screen
    /// pixels per reference pixel.
    static Rect room(const Rect& area, float scale);
    /// `projected` is the target's point on the screen, its z how far it lies in front of the
    /// camera; `bearing` the way to it round the player, degrees clockwise from ahead.
    static MarkerPlacement place(Vector3 projected, float bearing, const Rect& room);
    /// Where along the edge of `room` a line from its centre at `angle` (clockwise from up)
    /// leaves it, drawn `inset` pixels inside so an arrow that big stays whole.
    static Vector2 edgePoint(const Rect& room, float angle, float inset);
};

} // namespace canopy

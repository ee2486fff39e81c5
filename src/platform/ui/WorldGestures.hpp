#pragma once
// What fingers and the mouse do to the world rather than to a widget: a press that lands on
// no widget (nor on a control drawn over them, which the window and the bot's relay take
// first) drags the view with one finger and pinches it with two; the wheel over no scroll
// view zooms. Moves between two frames add up, and each frame reads what the last one
// gathered. Plain data in screen pixels; the Interface service feeds it. Depends on
// platform/math.
//
//     gestures.press(1, {600, 300});
//     gestures.move(1, {640, 300});
//     gestures.beginFrame();
//     gestures.frame().drag;   // (40, 0)

#include "platform/math/Vector2.hpp"

#include <cstdint>
#include <vector>

namespace canopy {

/// One frame's gestures on the world.
struct WorldGesture {
    Vector2 drag;      // One finger's travel, screen pixels.
    float pinch = 1;   // Two fingers' spread now over their spread before (above 1: apart).
    float wheel = 0;   // Notches, positive rolled away from the player.
    bool held = false; // A finger or the button is down on the world.
};

class WorldGestures {
public:
    void press(std::int64_t pointer, Vector2 point);
    /// Moves of a pointer that did not press on the world are not the world's.
    void move(std::int64_t pointer, Vector2 point);
    void release(std::int64_t pointer);
    void wheel(float notches) { pending_.wheel += notches; }

    /// Takes what was gathered since the last frame as this frame's gestures.
    void beginFrame();
    const WorldGesture& frame() const { return frame_; }

private:
    struct Finger {
        std::int64_t pointer = 0;
        Vector2 at;
    };
    Finger* fingerOf(std::int64_t pointer);
    float spread() const;

    std::vector<Finger> fingers_;
    WorldGesture pending_;
    WorldGesture frame_;
};

} // namespace canopy

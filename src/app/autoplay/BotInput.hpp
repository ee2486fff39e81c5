#pragma once
// The bot's own input source of the touch-control layer: what a player's thumbs hold on the
// sticks and buttons, and one finger on the screen. The bot sets what it holds between
// frames; held() is what the next frame's sample reports (the recorder and the pointer path
// read it there), and each sample moves one-frame presses and finger gestures on by a frame.
// Depends on the input-source interface only.

#include "platform/input/InputSource.hpp"

#include <deque>
#include <string>
#include <string_view>

namespace canopy::autoplay {

/// Axis names of the touch layer the bot holds.
inline constexpr std::string_view kMoveHorizontal = "Horizontal";
inline constexpr std::string_view kMoveVertical = "Vertical";
inline constexpr std::string_view kDashHorizontal = "DashHorizontal";
inline constexpr std::string_view kDashVertical = "DashVertical";
/// Held at +1 or -1 for a frame, the weapon in hand changes to the next or the previous.
inline constexpr std::string_view kWeaponCycle = "SwitchLeftRight";

class BotInput : public InputSource {
public:
    /// `frameTime` is the unscaled seconds of a frame: a drag rests long enough before it lets
    /// go that the scroll view does not glide on.
    explicit BotInput(double frameTime);

    /// The movement stick, each axis -1..1 (0 lets go).
    void steer(float horizontal, float vertical);
    /// The dash stick, each axis -1..1 (0 lets go).
    void dash(float horizontal, float vertical);
    void holdButton(std::string_view name);
    void releaseButton(std::string_view name);
    /// Down in the next frame, up in the one after.
    void pressButton(std::string_view name);
    void holdKey(std::string_view name);
    void releaseKey(std::string_view name);
    void pressKey(std::string_view name);
    /// The weapon cycling axis at +1 (next) or -1 (previous) for one frame, then a frame at
    /// rest, so that two cycles in a row count twice.
    void cycleWeapon(int direction);
    /// Lets go of both sticks, every button and key; a finger gesture runs to its end.
    void releaseAll();

    /// A finger's press at `point` (screen pixels) in the next frame and its release in the
    /// one after.
    void tap(Vector2 point);
    /// A finger pressed at `from`, moved to `to` over `frames` frames, held still there until
    /// the view can no longer glide, then lifted.
    void drag(Vector2 from, Vector2 to, int frames);
    /// A finger gesture (or a cycle's rest) is still under way: the bot waits for it.
    bool busy() const { return !finger_.empty() || cycleRest_ > 0; }

    /// What the next sample reports.
    const InputSample& held() const { return held_; }
    void sample(InputSample& out) override;

private:
    void setAxis(std::string_view name, float value);
    void afterSample();
    void syncFinger();

    double frameTime_;
    InputSample held_;
    InputSample::Names pressedButtons_; // Let go after one sample.
    InputSample::Names pressedKeys_;
    bool cycleHeld_ = false;
    int cycleRest_ = 0;
    /// One finger step per frame: where it is and whether it is down.
    struct FingerStep {
        Vector2 point;
        bool down;
    };
    std::deque<FingerStep> finger_;
};

} // namespace canopy::autoplay

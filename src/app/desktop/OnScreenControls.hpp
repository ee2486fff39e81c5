#pragma once
// The on-screen controls of the touch layer, laid out over the window in pixels (anchored to
// the screen's corners and scaled with the interface's canvas): a movement
// stick, a dash stick that rolls the character, the action buttons, the Q and E camera
// swings, the pedals of a driven vehicle (throttle and brake on "Vertical", shown only while
// driving) and a collapsible strip of debug controls (hits, death, target block, weapon
// cycling, the emulated keys T, P, I, L, Shift, the arrows, B and N). Fingers and the mouse
// grab them; what they hold is reported as named axes, buttons and keys. Plain data: the
// interface drawer shows them.

#include "platform/input/InputSample.hpp"
#include "platform/math/Vector2.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace canopy {

struct OnScreenControl {
    enum class Kind { Stick, Button, Key, Axis, Fold };
    Kind kind = Kind::Button;
    std::string label;
    std::string name;   // Button or key name; for a stick, its horizontal axis.
    std::string axisY;  // A stick's vertical axis.
    float value = 1;    // An axis control's value; a stick's sign for screen-up.
    bool debug = false; // In the collapsible strip.
    bool pedal = false; // Shown only while a vehicle is driven.
    Rect rect;          // Screen pixels; a stick's bounding square.
    // State.
    bool held = false;
    Vector2 stick; // A stick's deflection, each axis -1..1, y down.
};

class OnScreenControls {
public:
    OnScreenControls();

    /// Places the controls for a window of this many pixels, on the interface's canvas
    /// scale, each at least `minimumSize` pixels a side.
    void layout(int width, int height, float minimumSize);
    /// The same within `area` of the screen (its safe area: clear of notches and corners).
    void layout(const Rect& area, float minimumSize);
    /// A finger or the mouse went down; true when it landed on a shown control (which then
    /// follows that pointer until it lifts).
    bool press(std::int64_t pointer, Vector2 point);
    void move(std::int64_t pointer, Vector2 point);
    void release(std::int64_t pointer);
    /// What the held controls report.
    void fill(InputSample& out) const;

    bool shown() const { return shown_; }
    void setShown(bool shown);
    bool debugOpen() const { return debugOpen_; }
    bool driving() const { return driving_; }
    /// The pedals show while a vehicle is driven; letting go of driving lifts them.
    void setDriving(bool driving);
    /// Whether a control is drawn and can be grabbed now.
    bool active(const OnScreenControl& control) const {
        return shown_ && (!control.debug || debugOpen_) && (!control.pedal || driving_);
    }
    const std::vector<OnScreenControl>& controls() const { return controls_; }
    /// The control labelled so, or null.
    const OnScreenControl* find(const std::string& label) const;

private:
    void grab(OnScreenControl& control, Vector2 point);
    /// Lets go of every held control that is no longer active.
    void releaseInactive();

    std::vector<OnScreenControl> controls_;
    std::map<std::int64_t, std::size_t> grabs_; // Pointer -> control index.
    bool shown_ = true;
    bool debugOpen_ = false;
    bool driving_ = false;
};

} // namespace canopy

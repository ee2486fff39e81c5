#pragma once
// The on-screen controls of the touch layer, laid out over the window in pixels (anchored to
// the corners of the screen's safe area and scaled with the interface's canvas): a movement
// stick, a dash stick that rolls the character, the action buttons, the Q and E camera
// swings, the pedals of a driven vehicle (throttle and brake on "Vertical") and a
// collapsible strip of debug controls (hits, death, target block, weapon cycling, the emulated
// keys T, P, I, L, Shift, the arrows, B and N). Which of them show follows the game: none
// without a character or while a panel or an advertisement covers the screen, only the stick
// and the pedals while a vehicle is driven, only the stick while the action panel is open
// (its blocks take the others' room). Fingers and the mouse grab them; what they hold is
// reported as named axes, buttons and keys. Plain data: the interface drawer shows them.

#include "platform/input/InputSample.hpp"
#include "platform/math/Vector2.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace canopy {

class Runtime;

struct OnScreenControl {
    enum class Kind { Stick, Button, Key, Axis, Fold };
    /// When it shows with the controls: always (the movement stick, which steers a vehicle
    /// too), on foot with the action panel folded, or while a vehicle is driven.
    enum class Shows { Always, OnFoot, Driving };
    Kind kind = Kind::Button;
    Shows shows = Shows::OnFoot;
    std::string label;
    std::string name;   // Button or key name; for a stick, its horizontal axis.
    std::string axisY;  // A stick's vertical axis.
    float value = 1;    // An axis control's value; a stick's sign for screen-up.
    bool debug = false; // In the collapsible strip.
    Rect rect;          // Screen pixels; a stick's bounding square.
    // State.
    bool held = false;
    Vector2 stick; // A stick's deflection, each axis -1..1, y down.
};

/// What the game shows that decides which controls are there.
struct ControlsSituation {
    bool shown = false;     // A character to steer, and nothing covering the screen.
    bool driving = false;   // The character is a vehicle.
    bool panelOpen = false; // The action panel (a fold of the immediate-mode pass) is open.
    bool operator==(const ControlsSituation&) const = default;
};

class OnScreenControls {
public:
    OnScreenControls();

    /// The situation of the runtime's current frame: a character (the object tagged
    /// "Player"), no panel and no advertisement up, whether it drives, whether a fold of the
    /// last immediate-mode pass is open.
    static ControlsSituation situationOf(const Runtime& runtime);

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

    bool shown() const { return situation_.shown; }
    bool driving() const { return situation_.driving; }
    bool debugOpen() const { return debugOpen_; }
    const ControlsSituation& situation() const { return situation_; }
    /// Follows the game; a control that goes lets go of what it held.
    void follow(const ControlsSituation& situation);
    /// Whether a control is drawn and can be grabbed now.
    bool active(const OnScreenControl& control) const;
    const std::vector<OnScreenControl>& controls() const { return controls_; }
    /// The control labelled so, or null.
    const OnScreenControl* find(const std::string& label) const;

private:
    void grab(OnScreenControl& control, Vector2 point);
    /// Lets go of every held control that is no longer active.
    void releaseInactive();

    std::vector<OnScreenControl> controls_;
    std::map<std::int64_t, std::size_t> grabs_; // Pointer -> control index.
    ControlsSituation situation_{.shown = true};
    bool debugOpen_ = false;
};

} // namespace canopy

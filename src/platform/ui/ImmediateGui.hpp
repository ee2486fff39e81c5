#pragma once
// The immediate-mode interface of the interface pass: components call button(), toggle(),
// horizontalSlider(), hold(), label() and box() from their onGui hook and get results back
// where they ask, as in Dear ImGui. Rectangles are written in pixels of the 1280 x 720
// reference screen and laid out on the canvas as widgets are (CanvasLayout's scale, within the
// screen's safe area, held at the anchor set last). A fold (beginFold ... endFold) gathers
// controls behind one button that opens and closes them; the service keeps its state by label,
// as Dear ImGui keeps a tree node's. Headless, it records what each pass drew (the renderer and
// the scenario runner read the last completed pass) and answers presses queued by tools or
// the pointer in the next pass only. Depends on the runtime and the interface's canvas.
//
//     gui.setAnchor(Anchor::TopLeft);
//     gui.beginFold({25, 15, 110, 40}, "Actions");            // its button; true while open
//     if (gui.button({25, 65, 100, 30}, "Jump")) { jump(); }  // folded: not drawn, false
//     gui.endFold();

#include "platform/math/Vector2.hpp"
#include "platform/scene/Service.hpp"
#include "platform/ui/CanvasLayout.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace canopy {

class Runtime;

enum class GuiControlKind { Label, Box, Button, Toggle, Slider, Hold };

/// One control as drawn in a pass, with the state it showed after this pass's input.
struct GuiControl {
    GuiControlKind kind = GuiControlKind::Label;
    Rect rect; // Screen pixels.
    std::string label;
    float value = 0;    // A slider's value; a hold's: 1 held in its upper half, -1 lower.
    float minValue = 0; // A slider's range.
    float maxValue = 0;
    bool on = false;      // A toggle's state (a fold's: open).
    bool fold = false;    // A toggle that opens and closes a fold.
    bool pressed = false; // A button or toggle that answered a press in this pass.
};

class ImmediateGui : public Service {
public:
    explicit ImmediateGui(Runtime& runtime) : runtime_(runtime) {}

    /// Where the controls that follow are held on the canvas (TopLeft at each pass's start).
    void setAnchor(Anchor anchor) { anchor_ = anchor; }

    /// True in the pass that answers a press of this button.
    bool button(Rect rect, std::string_view label);
    /// The toggle's new state: `value`, flipped in the pass that answers a press.
    bool toggle(Rect rect, bool value, std::string_view label);
    /// The slider's new value within [min, max]; a pointer click sets it from its x.
    float horizontalSlider(Rect rect, float value, float min, float max);
    /// A control held down: 1 while a finger holds it in its upper half, -1 in its lower half,
    /// else 0. A press of its label (a tool's) holds it up for one pass.
    float hold(Rect rect, std::string_view label);
    void label(Rect rect, std::string_view text);
    void box(Rect rect, std::string_view text);

    /// The fold's button (drawn as a toggle of that label) and whether the fold is open; a
    /// press opens or closes it. Until endFold, controls of a closed fold are neither drawn
    /// nor pressed (a toggle keeps its value); folds do not nest.
    bool beginFold(Rect rect, std::string_view label);
    void endFold();

    /// A press of the button or toggle labelled `label`, answered in the next pass by the
    /// first one drawn with that label; dropped if none is drawn in that pass.
    void queuePress(std::string label);
    /// A pointer click, answered in the next pass by the first control drawn under it.
    void queueClick(Vector2 point);
    /// A finger (or the mouse) goes down at `point`: the topmost pressable control of the
    /// last pass under it takes it (a button or toggle as a press, a slider as a click, a hold
    /// until the finger lifts). False when none is there.
    bool pointerDown(std::int64_t pointer, Vector2 point);
    void pointerMove(std::int64_t pointer, Vector2 point);
    void pointerUp(std::int64_t pointer);

    /// The controls of the last completed pass, in drawing order.
    const std::vector<GuiControl>& lastPass() const { return last_; }
    /// The first control of the last completed pass with this label, of any kind.
    const GuiControl* drawnInLastPass(std::string_view label) const;
    /// The same, among buttons, toggles and holds only.
    const GuiControl* pressableInLastPass(std::string_view label) const;
    /// A control the last pass would have drawn with this label had its fold been open: as a
    /// player taps the fold's button first, it opens that fold for the next pass. False when
    /// no closed fold holds such a control.
    bool openFoldHolding(std::string_view label);
    /// Whether a closed fold of the last pass holds a control of this label.
    bool foldedInLastPass(std::string_view label) const;

    void beginInterfacePass() override;
    void endInterfacePass() override;

private:
    struct Held {
        std::string label;
        Vector2 point;
    };
    struct Folded {
        std::string fold;
        std::string label;
    };

    /// The rectangle as written, laid out on the canvas at the current anchor.
    Rect place(const Rect& rect) const;
    /// Records the control, or keeps it out of sight while its fold is closed; true when drawn.
    bool draw(GuiControl control);
    /// Takes the press aimed at a control of this label or rect, if one is armed.
    bool takePress(const Rect& rect, std::string_view label);
    std::optional<Vector2> takeClick(const Rect& rect);

    Runtime& runtime_;
    Anchor anchor_ = Anchor::TopLeft;
    Rect canvas_{kReferenceRect};
    float scale_ = 1;
    std::map<std::string, bool, std::less<>> folds_; // Open or closed, by the fold's label.
    std::optional<std::string> closedFold_; // The closed fold whose controls are being drawn.
    std::map<std::int64_t, Held> holds_;    // Fingers holding a hold, by pointer.
    std::vector<std::string> queuedPresses_;
    std::vector<Vector2> queuedClicks_;
    std::vector<std::string> armedPresses_; // Queued before this pass began.
    std::vector<Vector2> armedClicks_;
    std::vector<GuiControl> current_;
    std::vector<GuiControl> last_;
    std::vector<Folded> currentFolded_;
    std::vector<Folded> lastFolded_;
};

} // namespace canopy

#pragma once
// The immediate-mode interface of the interface pass: components call button(), toggle(),
// horizontalSlider(), label() and box() from their onGui hook and get results back where
// they ask, as in Dear ImGui. Headless, it records what each pass drew (the renderer and
// the scenario runner read the last completed pass) and answers presses queued by tools or
// the pointer in the next pass only. Depends on the runtime's service interface.

#include "platform/math/Vector2.hpp"
#include "platform/scene/Service.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace canopy {

class Runtime;

enum class GuiControlKind { Label, Box, Button, Toggle, Slider };

/// One control as drawn in a pass, with the state it showed after this pass's input.
struct GuiControl {
    GuiControlKind kind = GuiControlKind::Label;
    Rect rect;
    std::string label;
    float value = 0;    // A slider's value.
    float minValue = 0; // A slider's range.
    float maxValue = 0;
    bool on = false;      // A toggle's state.
    bool pressed = false; // A button or toggle that answered a press in this pass.
};

class ImmediateGui : public Service {
public:
    explicit ImmediateGui(Runtime& /*runtime*/) {}

    /// True in the pass that answers a press of this button.
    bool button(Rect rect, std::string_view label);
    /// The toggle's new state: `value`, flipped in the pass that answers a press.
    bool toggle(Rect rect, bool value, std::string_view label);
    /// The slider's new value within [min, max]; a pointer click sets it from its x.
    float horizontalSlider(Rect rect, float value, float min, float max);
    void label(Rect rect, std::string_view text);
    void box(Rect rect, std::string_view text);

    /// A press of the button or toggle labelled `label`, answered in the next pass by the
    /// first one drawn with that label; dropped if none is drawn in that pass.
    void queuePress(std::string label);
    /// A pointer click, answered in the next pass by the first control drawn under it.
    void queueClick(Vector2 point);

    /// The controls of the last completed pass, in drawing order.
    const std::vector<GuiControl>& lastPass() const { return last_; }
    /// The first control of the last completed pass with this label, of any kind.
    const GuiControl* drawnInLastPass(std::string_view label) const;
    /// The same, among buttons and toggles only.
    const GuiControl* pressableInLastPass(std::string_view label) const;

    void beginInterfacePass() override;
    void endInterfacePass() override;

private:
    /// Takes the press aimed at a control of this label or rect, if one is armed.
    bool takePress(const Rect& rect, std::string_view label);
    std::optional<Vector2> takeClick(const Rect& rect);

    std::vector<std::string> queuedPresses_;
    std::vector<Vector2> queuedClicks_;
    std::vector<std::string> armedPresses_; // Queued before this pass began.
    std::vector<Vector2> armedClicks_;
    std::vector<GuiControl> current_;
    std::vector<GuiControl> last_;
};

} // namespace canopy

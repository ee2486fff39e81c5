/*
 * Draws and answers a control in the same call: buttons, toggles and sliders first take input
 * armed for them, then join current_. Input waits in the queued lists until beginInterfacePass
 * arms it, and each press or click is used up by the first control that matches, so drawing order
 * decides who gets it. endInterfacePass drops what was not taken and publishes current_ as last_,
 * the list the lookups read.
 */
#include "platform/ui/ImmediateGui.hpp"

#include <algorithm>

namespace canopy {

namespace {

GuiControl control(GuiControlKind kind, const Rect& rect, std::string_view label) {
    GuiControl c;
    c.kind = kind;
    c.rect = rect;
    c.label = std::string(label);
    return c;
}

} // namespace

bool ImmediateGui::button(Rect rect, std::string_view label) {
    GuiControl c = control(GuiControlKind::Button, rect, label);
    c.pressed = takePress(rect, label);
    current_.push_back(c);
    return c.pressed;
}

bool ImmediateGui::toggle(Rect rect, bool value, std::string_view label) {
    GuiControl c = control(GuiControlKind::Toggle, rect, label);
    c.pressed = takePress(rect, label);
    // No toggle state is kept between passes: the caller must store the result and pass it in next
    // time, or the flip is lost.
    c.on = c.pressed ? !value : value;
    current_.push_back(c);
    return c.on;
}

float ImmediateGui::horizontalSlider(Rect rect, float value, float min, float max) {
    GuiControl c = control(GuiControlKind::Slider, rect, {});
    c.minValue = min;
    c.maxValue = max;
    if (const auto click = takeClick(rect)) {
        // A click at x 150 on a slider starting at 100 and 200 wide gives 0.25, so a range of 0 to
        // 10 yields 2.5. A zero width would divide by zero and takes the minimum instead.
        const float fraction = rect.width > 0 ? (click->x - rect.x) / rect.width : 0.0f;
        value = min + std::clamp(fraction, 0.0f, 1.0f) * (max - min);
        c.pressed = true;
    }
    // std::clamp needs ordered bounds, so they are sorted here; a slider from 10 down to 0 still
    // works, with 10 at its left end.
    c.value = std::clamp(value, std::min(min, max), std::max(min, max));
    current_.push_back(c);
    return c.value;
}

void ImmediateGui::label(Rect rect, std::string_view text) {
    current_.push_back(control(GuiControlKind::Label, rect, text));
}

void ImmediateGui::box(Rect rect, std::string_view text) {
    current_.push_back(control(GuiControlKind::Box, rect, text));
}

void ImmediateGui::queuePress(std::string label) {
    queuedPresses_.push_back(std::move(label));
}

void ImmediateGui::queueClick(Vector2 point) {
    queuedClicks_.push_back(point);
}

const GuiControl* ImmediateGui::drawnInLastPass(std::string_view label) const {
    const auto it = std::find_if(last_.begin(), last_.end(),
                                 [&](const GuiControl& c) { return c.label == label; });
    // The pointer refers into last_, so it must not be kept past the next endInterfacePass, which
    // replaces that list.
    return it == last_.end() ? nullptr : &*it;
}

const GuiControl* ImmediateGui::pressableInLastPass(std::string_view label) const {
    const auto it = std::find_if(last_.begin(), last_.end(), [&](const GuiControl& c) {
        return c.label == label &&
               (c.kind == GuiControlKind::Button || c.kind == GuiControlKind::Toggle);
    });
    return it == last_.end() ? nullptr : &*it;
}

void ImmediateGui::beginInterfacePass() {
    // Input queued between passes is answered by this pass and by no later one.
    armedPresses_ = std::move(queuedPresses_);
    armedClicks_ = std::move(queuedClicks_);
    // A moved-from vector has no guaranteed content, so the lists are cleared explicitly before
    // new input arrives.
    queuedPresses_.clear();
    queuedClicks_.clear();
    current_.clear();
}

void ImmediateGui::endInterfacePass() {
    armedPresses_.clear();
    armedClicks_.clear();
    last_ = std::move(current_);
    current_.clear();
}

bool ImmediateGui::takePress(const Rect& rect, std::string_view label) {
    // A press by label wins over a click, which then stays armed for a later control. One entry is
    // removed per answer, so two queued presses of the same label answer two draws.
    const auto it = std::find(armedPresses_.begin(), armedPresses_.end(), label);
    if (it != armedPresses_.end()) {
        armedPresses_.erase(it);
        return true;
    }
    return takeClick(rect).has_value();
}

std::optional<Vector2> ImmediateGui::takeClick(const Rect& rect) {
    const auto it = std::find_if(armedClicks_.begin(), armedClicks_.end(),
                                 [&](Vector2 p) { return rect.contains(p); });
    if (it == armedClicks_.end()) {
        return std::nullopt;
    }
    const Vector2 p = *it;
    armedClicks_.erase(it);
    return p;
}

} // namespace canopy

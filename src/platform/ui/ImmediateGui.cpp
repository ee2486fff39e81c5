/*
 * Runs an immediate-mode interface one pass at a time, answering input that arrived before the
 * pass. Pointer and tool input is matched against the last completed pass and queued;
 * beginInterfacePass arms the queue, each control takes what is aimed at it as it is called, and
 * endInterfacePass discards the rest and publishes the controls drawn. Holds differ: they stay by
 * pointer until the finger lifts or the control is no longer drawn. While a closed fold is set,
 * controls are only noted by label and take no input.
 */
#include "platform/ui/ImmediateGui.hpp"

#include "platform/scene/Runtime.hpp"
#include "platform/ui/Interface.hpp"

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

bool pressable(GuiControlKind kind) {
    return kind == GuiControlKind::Button || kind == GuiControlKind::Toggle ||
           kind == GuiControlKind::Hold;
}

} // namespace

Rect ImmediateGui::place(const Rect& rect) const {
    return anchoredRect(rect, anchor_, kReferenceRect, canvas_, scale_);
}

bool ImmediateGui::draw(GuiControl c) {
    // A folded control leaves just its label and its fold's, which is how openFoldHolding later
    // finds the fold to open.
    if (closedFold_) {
        currentFolded_.push_back({.fold = *closedFold_, .label = std::move(c.label)});
        return false;
    }
    current_.push_back(std::move(c));
    return true;
}

bool ImmediateGui::button(Rect rect, std::string_view label) {
    GuiControl c = control(GuiControlKind::Button, place(rect), label);
    // The closed-fold test comes first, so a hidden button does not use up a press meant for a
    // drawn control with the same label.
    c.pressed = !closedFold_ && takePress(c.rect, label);
    // Copied out because the control is moved into draw on the next line.
    const bool pressed = c.pressed;
    draw(std::move(c));
    return pressed;
}

bool ImmediateGui::toggle(Rect rect, bool value, std::string_view label) {
    GuiControl c = control(GuiControlKind::Toggle, place(rect), label);
    c.pressed = !closedFold_ && takePress(c.rect, label);
    c.on = c.pressed ? !value : value;
    const bool on = c.on;
    draw(std::move(c));
    return on;
}

float ImmediateGui::horizontalSlider(Rect rect, float value, float min, float max) {
    GuiControl c = control(GuiControlKind::Slider, place(rect), {});
    c.minValue = min;
    c.maxValue = max;
    if (const auto click = closedFold_ ? std::nullopt : takeClick(c.rect)) {
        // A click at x 150 on a slider from 100, 200 wide, gives 0.25, so a range of 0 to 10
        // yields 2.5. A slider without width reads as its minimum instead of dividing by zero.
        const float fraction = c.rect.width > 0 ? (click->x - c.rect.x) / c.rect.width : 0.0f;
        value = min + std::clamp(fraction, 0.0f, 1.0f) * (max - min);
        c.pressed = true;
    }
    // Applies without a click too, so an out-of-range value is corrected on every call. The bounds
    // are sorted because std::clamp needs low <= high, and a slider may run from high to low.
    c.value = std::clamp(value, std::min(min, max), std::max(min, max));
    const float result = c.value;
    draw(std::move(c));
    return result;
}

float ImmediateGui::hold(Rect rect, std::string_view label) {
    GuiControl c = control(GuiControlKind::Hold, place(rect), label);
    if (!closedFold_) {
        const float middle = c.rect.y + c.rect.height * 0.5f;
        // Matched by label, not position, so a finger that slides off the control still holds it.
        // With a middle at 130, a finger at y 120 gives 1 and one at 140 gives -1; if several
        // fingers hold it, the highest pointer number decides.
        for (const auto& [pointer, held] : holds_) {
            if (held.label == label) {
                c.value = held.point.y < middle ? 1.0f : -1.0f;
            }
        }
        // A press is taken only when no finger holds the control; otherwise it stays armed.
        if (c.value == 0 && takePress(c.rect, label)) {
            c.value = 1; // A tool's press, or a click: held up for this pass.
        }
        c.pressed = c.value != 0;
    }
    const float value = c.value;
    return draw(std::move(c)) ? value : 0.0f;
}

void ImmediateGui::label(Rect rect, std::string_view text) {
    draw(control(GuiControlKind::Label, place(rect), text));
}

void ImmediateGui::box(Rect rect, std::string_view text) {
    draw(control(GuiControlKind::Box, place(rect), text));
}

bool ImmediateGui::beginFold(Rect rect, std::string_view label) {
    // Closes a fold left open by the caller, so this fold's own button is drawn even after a
    // closed one.
    endFold();
    auto it = folds_.find(label);
    if (it == folds_.end()) {
        it = folds_.emplace(std::string(label), false).first;
    }
    // The button is an ordinary toggle fed with the stored state, so a press changes the fold
    // within this same pass, before its contents are called.
    it->second = toggle(rect, it->second, label);
    if (!current_.empty() && current_.back().label == label) {
        current_.back().fold = true;
    }
    if (!it->second) {
        closedFold_ = it->first;
    }
    return it->second;
}

void ImmediateGui::endFold() {
    closedFold_.reset();
}

void ImmediateGui::queuePress(std::string label) {
    queuedPresses_.push_back(std::move(label));
}

void ImmediateGui::queueClick(Vector2 point) {
    queuedClicks_.push_back(point);
}

// Presses and clicks wait for the next pass, whereas a hold is recorded at once under its pointer.
bool ImmediateGui::pointerDown(std::int64_t pointer, Vector2 point) {
    // The last drawn is on top.
    for (auto it = last_.rbegin(); it != last_.rend(); ++it) {
        if (!it->rect.contains(point)) {
            continue;
        }
        switch (it->kind) {
        case GuiControlKind::Button:
        case GuiControlKind::Toggle:
            queuePress(it->label);
            return true;
        case GuiControlKind::Slider:
            queueClick(point);
            return true;
        case GuiControlKind::Hold:
            holds_[pointer] = {.label = it->label, .point = point};
            return true;
        case GuiControlKind::Label:
        case GuiControlKind::Box:
            // Leaves only the switch: labels and boxes let the pointer through to a control drawn
            // beneath them.
            break;
        }
    }
    return false;
}

void ImmediateGui::pointerMove(std::int64_t pointer, Vector2 point) {
    if (const auto it = holds_.find(pointer); it != holds_.end()) {
        it->second.point = point;
    }
}

void ImmediateGui::pointerUp(std::int64_t pointer) {
    holds_.erase(pointer);
}

const GuiControl* ImmediateGui::drawnInLastPass(std::string_view label) const {
    const auto it = std::find_if(last_.begin(), last_.end(),
                                 [&](const GuiControl& c) { return c.label == label; });
    return it == last_.end() ? nullptr : &*it;
}

const GuiControl* ImmediateGui::pressableInLastPass(std::string_view label) const {
    const auto it = std::find_if(last_.begin(), last_.end(), [&](const GuiControl& c) {
        return c.label == label && pressable(c.kind);
    });
    return it == last_.end() ? nullptr : &*it;
}

bool ImmediateGui::foldedInLastPass(std::string_view label) const {
    return std::any_of(lastFolded_.begin(), lastFolded_.end(),
                       [&](const Folded& f) { return f.label == label; });
}

bool ImmediateGui::openFoldHolding(std::string_view label) {
    const auto it = std::find_if(lastFolded_.begin(), lastFolded_.end(),
                                 [&](const Folded& f) { return f.label == label; });
    if (it == lastFolded_.end()) {
        return false;
    }
    // Takes effect when beginFold next reads the state; the last pass's records stay as they are
    // until then.
    folds_[it->fold] = true;
    return true;
}

void ImmediateGui::beginInterfacePass() {
    // Input queued between passes is answered by this pass and by no later one.
    armedPresses_ = std::move(queuedPresses_);
    armedClicks_ = std::move(queuedClicks_);
    // A moved-from vector has no guaranteed contents, so the queues are cleared explicitly to keep
    // old input from being armed again.
    queuedPresses_.clear();
    queuedClicks_.clear();
    current_.clear();
    currentFolded_.clear();
    anchor_ = Anchor::TopLeft;
    closedFold_.reset();
    // Read once per pass, so all its controls share one canvas. Without an Interface service the
    // previous values stay, at first the reference screen at scale 1.
    if (const Interface* ui = runtime_.findService<Interface>()) {
        canvas_ = ui->safeArea();
        scale_ = ui->scale();
    }
}

void ImmediateGui::endInterfacePass() {
    armedPresses_.clear();
    armedClicks_.clear();
    closedFold_.reset();
    // A finger on a hold that this pass did not draw lets go of it.
    std::erase_if(holds_, [&](const auto& entry) {
        return std::none_of(current_.begin(), current_.end(), [&](const GuiControl& c) {
            return c.kind == GuiControlKind::Hold && c.label == entry.second.label;
        });
    });
    last_ = std::move(current_);
    current_.clear();
    lastFolded_ = std::move(currentFolded_);
    currentFolded_.clear();
}

// A label press goes before a click, and just one of them is used up. Two queued presses of one
// label therefore need two controls or calls to answer them in the pass.
bool ImmediateGui::takePress(const Rect& rect, std::string_view label) {
    const auto it = std::find(armedPresses_.begin(), armedPresses_.end(), label);
    if (it != armedPresses_.end()) {
        armedPresses_.erase(it);
        return true;
    }
    return takeClick(rect).has_value();
}

// Removes the click it returns, so where controls overlap, the first one called gets it.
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

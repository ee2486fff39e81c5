/*
 * Stores what calling code wants held and copies it out whenever sample runs. The setters only
 * change stored state, so several calls between two samples collapse into their final result: a
 * Down followed by an Up is never reported. Sampling itself changes state, because it drops each
 * tap it reports; axes, plain holds, the pointer and controllers persist until changed.
 */
#include "platform/input/ScriptedInput.hpp"

#include <algorithm>

namespace canopy {

void ScriptedInput::Holds::apply(std::string_view name, InputPress press) {
    switch (press) {
    case InputPress::Down:
        // Also turns a pending tap into a hold that lasts until Up.
        held.insert_or_assign(std::string(name), false);
        break;
    case InputPress::Up:
        if (const auto it = held.find(name); it != held.end()) {
            held.erase(it);
        }
        break;
    case InputPress::Tap:
        held.insert_or_assign(std::string(name), true);
        break;
    }
}

void ScriptedInput::Holds::report(InputSample::Names& out) {
    for (auto it = held.begin(); it != held.end();) {
        out.insert(it->first);
        // erase returns the next element, so the loop never steps from an erased iterator.
        it = it->second ? held.erase(it) : std::next(it);
    }
}

void ScriptedInput::setAxis(std::string_view name, float value) {
    axes_.insert_or_assign(std::string(name), value);
}

void ScriptedInput::setButton(std::string_view name, InputPress press) {
    buttons_.apply(name, press);
}

void ScriptedInput::setKey(std::string_view name, InputPress press) {
    keys_.apply(name, press);
}

void ScriptedInput::setKeyboardKey(std::string_view name, InputPress press) {
    keyboardKeys_.apply(name, press);
}

void ScriptedInput::movePointer(Vector2 position) {
    pointer_ = position;
}

void ScriptedInput::setPointerButton(int button, InputPress press) {
    if (button < 0 || button >= kPointerButtonCount) {
        return;
    }
    auto& state = pointerButtons_[static_cast<std::size_t>(button)];
    if (press == InputPress::Up) {
        state.reset();
    } else {
        // Tap stores true and Down false; both give the optional a value, which sample reads as
        // held.
        state = press == InputPress::Tap;
    }
}

void ScriptedInput::connectController(std::string name) {
    controllers_.push_back(std::move(name));
}

void ScriptedInput::disconnectController(std::string_view name) {
    const auto it = std::find(controllers_.begin(), controllers_.end(), name);
    if (it != controllers_.end()) {
        controllers_.erase(it);
    }
}

// Pending taps are dropped unreported; connected controllers stay listed.
void ScriptedInput::releaseAll() {
    axes_.clear();
    buttons_.held.clear();
    keys_.held.clear();
    keyboardKeys_.held.clear();
    pointerButtons_ = {};
}

void ScriptedInput::sample(InputSample& out) {
    for (const auto& [name, value] : axes_) {
        out.axes.insert_or_assign(name, value);
    }
    buttons_.report(out.buttons);
    keys_.report(out.keys);
    keyboardKeys_.report(out.keyboardKeys);
    out.pointer = pointer_;
    for (std::size_t b = 0; b < pointerButtons_.size(); ++b) {
        auto& state = pointerButtons_[b];
        // Must precede the reset below, or a tap would never be reported.
        out.pointerButtons[b] = state.has_value();
        if (state.value_or(false)) {
            state.reset();
        }
    }
    out.controllers = controllers_;
}

} // namespace canopy

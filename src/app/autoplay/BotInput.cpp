#include "app/autoplay/BotInput.hpp"

namespace canopy {

void BotInput::setAxis(std::string_view name, float value) {
    if (value == 0) {
        axes_.erase(std::string(name));
    } else {
        axes_[std::string(name)] = value;
    }
}

void BotInput::holdButton(std::string_view name, bool held) {
    if (held) {
        buttons_.insert(std::string(name));
    } else {
        buttons_.erase(std::string(name));
    }
}

void BotInput::tapButton(std::string_view name) {
    taps_.insert(std::string(name));
}

void BotInput::holdKey(std::string_view name, bool held) {
    if (held) {
        keys_.insert(std::string(name));
    } else {
        keys_.erase(std::string(name));
    }
}

void BotInput::tapAt(Vector2 point) {
    pointer_ = point;
    pointerDown_ = 1;
}

void BotInput::releaseAll() {
    axes_.clear();
    buttons_.clear();
    keys_.clear();
    taps_.clear();
}

void BotInput::sample(InputSample& out) {
    out.axes = axes_;
    out.buttons = buttons_;
    out.buttons.insert(taps_.begin(), taps_.end());
    taps_.clear();
    out.keys = keys_;
    out.pointer = pointer_;
    out.pointerButtons[0] = pointerDown_ > 0;
    if (pointerDown_ > 0) {
        --pointerDown_;
    }
    if (recording_) {
        lines_.push_back(recordLine(out));
    }
}

} // namespace canopy

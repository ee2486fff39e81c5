/*
 * Keeps one picture of what is held, which setters change between frames and `sample` copies out
 * before moving it on by a frame. One-frame presses sit both in the held state and in a list of
 * names to let go after that copy. Finger gestures queue one step per frame, and the front step is
 * mirrored into the held pointer.
 */
#include "app/autoplay/BotInput.hpp"

#include <algorithm>
#include <cmath>

namespace canopy::autoplay {

namespace {

/// A drag released this long after its last move ends without a glide (the pointer path's
/// glide window is a tenth of a second).
constexpr double kDragRestSeconds = 0.15;

float clampAxis(float v) {
    return std::clamp(v, -1.0f, 1.0f);
}

} // namespace

BotInput::BotInput(double frameTime) : frameTime_(frameTime > 0 ? frameTime : 1.0 / 60.0) {}

// Clamps to -1..1; a zero removes the axis from the map instead of storing it, so a resting axis
// has no entry.
void BotInput::setAxis(std::string_view name, float value) {
    const float v = clampAxis(value);
    if (v == 0) {
        if (const auto it = held_.axes.find(name); it != held_.axes.end()) {
            held_.axes.erase(it);
        }
    } else {
        held_.axes.insert_or_assign(std::string(name), v);
    }
}

void BotInput::steer(float horizontal, float vertical) {
    setAxis(kMoveHorizontal, horizontal);
    setAxis(kMoveVertical, vertical);
}

void BotInput::dash(float horizontal, float vertical) {
    setAxis(kDashHorizontal, horizontal);
    setAxis(kDashVertical, vertical);
}

// Dropping the name from the pending presses keeps an earlier press from letting this hold go
// after the next sample.
void BotInput::holdButton(std::string_view name) {
    held_.buttons.emplace(name);
    pressedButtons_.erase(std::string(name));
}

void BotInput::releaseButton(std::string_view name) {
    if (const auto it = held_.buttons.find(name); it != held_.buttons.end()) {
        held_.buttons.erase(it);
    }
}

void BotInput::pressButton(std::string_view name) {
    held_.buttons.emplace(name);
    pressedButtons_.emplace(name);
}

void BotInput::holdKey(std::string_view name) {
    held_.keys.emplace(name);
    pressedKeys_.erase(std::string(name));
}

void BotInput::releaseKey(std::string_view name) {
    if (const auto it = held_.keys.find(name); it != held_.keys.end()) {
        held_.keys.erase(it);
    }
}

void BotInput::pressKey(std::string_view name) {
    held_.keys.emplace(name);
    pressedKeys_.emplace(name);
}

// Ignored while a finger gesture or the rest frame is under way, so a caller checks `busy` first
// if the cycle must count.
void BotInput::cycleWeapon(int direction) {
    if (direction == 0 || busy()) {
        return;
    }
    setAxis(kWeaponCycle, direction > 0 ? 1.0f : -1.0f);
    cycleHeld_ = true;
}

void BotInput::releaseAll() {
    held_.axes.clear();
    held_.buttons.clear();
    held_.keys.clear();
    pressedButtons_.clear();
    pressedKeys_.clear();
    cycleHeld_ = false;
}

// Steps join the end of the queue, so a gesture begun during another one follows it.
void BotInput::tap(Vector2 point) {
    finger_.push_back({point, true});
    finger_.push_back({point, false});
    syncFinger();
}

void BotInput::drag(Vector2 from, Vector2 to, int frames) {
    const int steps = std::max(1, frames);
    finger_.push_back({from, true});
    for (int i = 1; i <= steps; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(steps);
        finger_.push_back({from + (to - from) * f, true});
    }
    // Rounded up so the rest is never shorter than the limit: at 0.02 s a frame, 0.15 / 0.02 = 7.5
    // gives 8 still frames.
    const int rest = static_cast<int>(std::ceil(kDragRestSeconds / frameTime_));
    for (int i = 0; i < rest; ++i) {
        finger_.push_back({to, true});
    }
    finger_.push_back({to, false});
    syncFinger();
}

void BotInput::syncFinger() {
    if (!finger_.empty()) {
        held_.pointer = finger_.front().point;
        held_.pointerButtons[0] = finger_.front().down;
    }
}

void BotInput::sample(InputSample& out) {
    out = held_;
    afterSample();
}

// Moves everything that lasts a frame on: presses let go, the weapon axis rests, the finger
// takes its next step.
void BotInput::afterSample() {
    for (const std::string& name : pressedButtons_) {
        releaseButton(name);
    }
    pressedButtons_.clear();
    for (const std::string& name : pressedKeys_) {
        releaseKey(name);
    }
    pressedKeys_.clear();
    // Counts down before a new rest is set below; the other way round, the rest would end in the
    // same call and `busy` would never report it.
    if (cycleRest_ > 0) {
        --cycleRest_;
    }
    if (cycleHeld_) {
        setAxis(kWeaponCycle, 0);
        cycleHeld_ = false;
        cycleRest_ = 1;
    }
    if (!finger_.empty()) {
        // The front step has just been reported, so the next one moves up. After the last step the
        // pointer stays where it was lifted.
        finger_.pop_front();
        syncFinger();
    }
}

} // namespace canopy::autoplay

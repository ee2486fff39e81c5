#include "platform/ui/WorldGestures.hpp"

#include <algorithm>

namespace canopy {

namespace {

/// Two fingers closer than this (pixels) give no reliable spread.
constexpr float kSmallestSpread = 1;

} // namespace

WorldGestures::Finger* WorldGestures::fingerOf(std::int64_t pointer) {
    const auto it = std::find_if(fingers_.begin(), fingers_.end(),
                                 [&](const Finger& f) { return f.pointer == pointer; });
    return it == fingers_.end() ? nullptr : &*it;
}

float WorldGestures::spread() const {
    return fingers_.size() < 2 ? 0 : (fingers_[0].at - fingers_[1].at).magnitude();
}

void WorldGestures::press(std::int64_t pointer, Vector2 point) {
    release(pointer);
    fingers_.push_back({pointer, point});
}

void WorldGestures::move(std::int64_t pointer, Vector2 point) {
    Finger* finger = fingerOf(pointer);
    if (!finger) {
        return;
    }
    if (fingers_.size() == 1) {
        pending_.drag = pending_.drag + (point - finger->at);
        finger->at = point;
        return;
    }
    // Two fingers pinch (a third is along for the ride): the spread's change is the zoom.
    const float before = spread();
    finger->at = point;
    const float after = spread();
    if (before >= kSmallestSpread && after >= kSmallestSpread) {
        pending_.pinch *= after / before;
    }
}

void WorldGestures::release(std::int64_t pointer) {
    std::erase_if(fingers_, [&](const Finger& f) { return f.pointer == pointer; });
}

void WorldGestures::beginFrame() {
    frame_ = pending_;
    frame_.held = !fingers_.empty();
    pending_ = WorldGesture();
}

} // namespace canopy

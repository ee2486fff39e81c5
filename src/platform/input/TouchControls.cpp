/*
 * Merges the samples of all sources into one state per frame and answers reads from it. beginFrame
 * first finishes the previous frame's smoothing, then samples each source and rebuilds axes, held
 * names, pointer and controllers from those samples. Down and up come from comparing the merged
 * held state with the one before, so they stay fixed until the next beginFrame. Smoothing is the
 * exception: the first smoothed read of a frame may advance it, even through a const method.
 */
#include "platform/input/TouchControls.hpp"

#include "platform/scene/Runtime.hpp"

#include <algorithm>
#include <cmath>

namespace canopy {

namespace {

/// One smoothing step of at most `maxStep` toward `raw`, snapping to 0 on a reversal.
float stepToward(float smoothed, float raw, float maxStep) {
    // With maxStep 0.3, going from 0.5 toward -1 restarts at 0 and returns -0.3 in the same step.
    if ((raw > 0 && smoothed < 0) || (raw < 0 && smoothed > 0)) {
        smoothed = 0;
    }
    const float gap = raw - smoothed;
    // Returning raw itself lands exactly on the target instead of overshooting and swinging around
    // it.
    if (std::fabs(gap) <= maxStep) {
        return raw;
    }
    return smoothed + std::copysign(maxStep, gap);
}

} // namespace

TouchControls::TouchControls(Runtime& runtime) : runtime_(runtime) {
    auto scripted = std::make_unique<ScriptedInput>();
    // Taken before the move empties the unique_ptr; it stays valid when sources_ grows, since only
    // the owning pointers move.
    scripted_ = scripted.get();
    addSource(std::move(scripted));
}

InputSource& TouchControls::addSource(std::unique_ptr<InputSource> source) {
    InputSource& ref = *source;
    sources_.push_back(Source{std::move(source), {}, {}, {}});
    return ref;
}

float TouchControls::axisRaw(std::string_view name) const {
    const auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second.raw;
}

float TouchControls::axisSmoothed(std::string_view name) const {
    catchUpSmoothing();
    const auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second.smoothed;
}

const TouchControls::Edges& TouchControls::edges(const EdgeMap& map, std::string_view name) {
    // Shared result for names without an entry, so reading an unknown name adds nothing to the
    // map.
    static const Edges kNeverHeld;
    const auto it = map.find(name);
    return it == map.end() ? kNeverHeld : it->second;
}

const TouchControls::Edges& TouchControls::pointerEdges(int button) const {
    static const Edges kNeverHeld;
    if (button < 0 || button >= kPointerButtonCount) {
        return kNeverHeld;
    }
    return pointerButtons_[static_cast<std::size_t>(button)];
}

void TouchControls::beginFrame() {
    // Must run before combineAxes overwrites the raw values this step heads for.
    catchUpSmoothing(); // The previous frame's step, toward the previous frame's raw values.
    for (Source& s : sources_) {
        s.sample.clear();
        s.source->sample(s.sample);
    }
    combineAxes();
    combineHeld();
    combinePointer();
    controllers_.clear();
    for (const Source& s : sources_) {
        controllers_.insert(controllers_.end(), s.sample.controllers.begin(),
                            s.sample.controllers.end());
    }
}

void TouchControls::catchUpSmoothing() const {
    const Time& time = runtime_.time();
    // One step per frame number, however many reads a frame makes.
    if (time.frameCount() == smoothedFrame_) {
        return;
    }
    smoothedFrame_ = time.frameCount();
    const float maxStep = kAxisRate * time.unscaledDeltaTime();
    for (const auto& [name, axis] : axes_) {
        axis.smoothed = stepToward(axis.smoothed, axis.raw, maxStep);
    }
}

void TouchControls::combineAxes() {
    // Entries are zeroed, not erased, so an axis that is no longer reported still glides back to
    // 0.
    for (auto& [name, axis] : axes_) {
        axis.raw = 0;
    }
    for (const Source& s : sources_) {
        for (const auto& [name, value] : s.sample.axes) {
            // NaN counts as 0, because clamp alone would pass it through.
            const float v = std::isnan(value) ? 0.0f : std::clamp(value, -1.0f, 1.0f);
            Axis& axis = axes_.try_emplace(name).first->second;
            // Compares magnitudes but keeps the sign: -0.8 and 0.5 give -0.8.
            if (std::fabs(v) > std::fabs(axis.raw)) {
                axis.raw = v;
            }
        }
    }
}

void TouchControls::updateEdges(EdgeMap& map, const InputSample::Names& held) {
    // New names need an entry before the loop below can mark them down; old entries remain so that
    // a release can be seen.
    for (const std::string& name : held) {
        map.try_emplace(name);
    }
    for (auto& [name, e] : map) {
        const bool now = held.contains(name);
        e.down = now && !e.held;
        e.up = !now && e.held;
        e.held = now;
    }
}

void TouchControls::combineHeld() {
    InputSample::Names buttons, keys, keyboard;
    // Joined before edges are computed, so a button passed from one source to another within a
    // frame gives neither up nor down.
    for (const Source& s : sources_) {
        buttons.insert(s.sample.buttons.begin(), s.sample.buttons.end());
        keys.insert(s.sample.keys.begin(), s.sample.keys.end());
        keyboard.insert(s.sample.keyboardKeys.begin(), s.sample.keyboardKeys.end());
    }
    updateEdges(buttons_, buttons);
    updateEdges(keys_, keys);
    updateEdges(keyboard_, keyboard);
}

void TouchControls::combinePointer() {
    std::array<bool, kPointerButtonCount> held{};
    for (std::size_t i = 0; i < sources_.size(); ++i) {
        Source& s = sources_[i];
        const InputSample& sample = s.sample;
        bool pressed = false;
        for (std::size_t b = 0; b < held.size(); ++b) {
            // Compared with this source's own last sample, so its press can claim the pointer even
            // while another source already holds that button.
            pressed = pressed || (sample.pointerButtons[b] && !s.lastPointerButtons[b]);
            held[b] = held[b] || sample.pointerButtons[b];
        }
        // A pointer that appears after being absent also counts as moved.
        const bool moved = sample.pointer && sample.pointer != s.lastPointer;
        if (sample.pointer && (moved || pressed)) {
            pointerSource_ = i;
        }
        s.lastPointer = sample.pointer;
        s.lastPointerButtons = sample.pointerButtons;
    }
    // If the chosen source reports no pointer now, pointer_ keeps its last position.
    if (pointerSource_ < sources_.size()) {
        if (const auto& p = sources_[pointerSource_].sample.pointer) {
            pointer_ = *p;
        }
    }
    for (std::size_t b = 0; b < held.size(); ++b) {
        Edges& e = pointerButtons_[b];
        e.down = held[b] && !e.held;
        e.up = !held[b] && e.held;
        e.held = held[b];
    }
}

} // namespace canopy

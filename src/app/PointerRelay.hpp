#pragma once
// Hands what an input source's pointer holds to the shared pointer path, as the window hands
// a finger: while an advertisement is up it takes every press and only its close control
// answers; a press over a control the last immediate-mode pass drew presses it (the action
// panel); any other press, move and release goes to the interface (hit-testing, clipping and
// scroll drags apply). The bot and a replay of its inputs reach the widgets only this way.
// Called between frames with what the next frame's sample reports. Depends on the input
// sample, the advertising service, the interface and the immediate-mode interface.

#include "platform/input/InputSample.hpp"

#include <cstdint>

namespace canopy {

class Runtime;

class PointerRelay {
public:
    /// The pointer id the relay uses on the pointer path, apart from the mouse and fingers.
    static constexpr std::int64_t kBotFinger = (std::int64_t{1} << 30) + 1;

    explicit PointerRelay(Runtime& runtime) : runtime_(runtime) {}

    /// Compares `held` with what was handed last and passes on the change.
    void forward(const InputSample& held);

    /// A press at `point` on what lies over the widgets, in the window as for the relay: the
    /// advertisement overlay (which takes every press while it is up), then the controls of
    /// the last immediate-mode pass. False when the press is the widgets' to take.
    static bool pressOverWidgets(Runtime& runtime, std::int64_t pointer, Vector2 point);

private:
    Runtime& runtime_;
    bool down_ = false;
    bool onGui_ = false; // The press went to an advertisement or an immediate-mode control.
    Vector2 last_;
};

} // namespace canopy

#pragma once
// Game time and the global time scale. The runtime fixes each frame's scaled time at the
// frame's start as its unscaled time times the time scale in force then; a change of the
// scale later in the frame applies from the next frame.

#include <algorithm>
#include <cstdint>

namespace canopy {

class Time {
public:
    static constexpr double kFixedStep = 0.02;
    /// Longest unscaled frame time the simulation accepts, so a stall cannot explode physics.
    static constexpr double kMaxFrameTime = 1.0 / 3.0;
    /// Due times are met within this much game time, so sums of float steps still match.
    static constexpr double kDueTolerance = 1e-9;

    double timeScale() const { return timeScale_; }
    /// Any value from 0 up; negative values are taken as 0.
    void setTimeScale(double scale) { timeScale_ = std::max(0.0, scale); }

    /// Scaled frame time; the fixed step while physics hooks run.
    float deltaTime() const { return static_cast<float>(inFixedStep_ ? kFixedStep : delta_); }
    float unscaledDeltaTime() const { return static_cast<float>(unscaledDelta_); }
    float fixedDeltaTime() const { return static_cast<float>(kFixedStep); }
    /// Game time since the runtime started, in seconds.
    double time() const { return gameTime_; }
    double unscaledTime() const { return unscaledTime_; }
    std::uint64_t frameCount() const { return frame_; }
    bool inFixedStep() const { return inFixedStep_; }

private:
    friend class Runtime;

    void beginFrame(double unscaledDelta) {
        unscaledDelta_ = std::clamp(unscaledDelta, 0.0, kMaxFrameTime);
        delta_ = unscaledDelta_ * timeScale_;
        gameTime_ += delta_;
        unscaledTime_ += unscaledDelta_;
        ++frame_;
    }

    double timeScale_ = 1.0;
    double delta_ = 0;
    double unscaledDelta_ = 0;
    double gameTime_ = 0;
    double unscaledTime_ = 0;
    std::uint64_t frame_ = 0;
    bool inFixedStep_ = false;
};

} // namespace canopy

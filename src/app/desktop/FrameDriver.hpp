#pragma once
// The one frame loop of Canopy: a presenter says whether to go on and how long the frame
// was, the runtime runs the frame, the presenter shows it. The headless run presents
// nothing at a fixed frame time; the window polls its events, measures real time and draws.
// Depends on the runtime only.

#include <optional>

namespace canopy {

class Runtime;

class FramePresenter {
public:
    virtual ~FramePresenter() = default;
    /// Before the frame: gather input; false ends the loop (the window was closed).
    virtual bool beginFrame() = 0;
    /// The unscaled time of the frame about to run, in seconds.
    virtual double frameTime() = 0;
    /// After the frame: show what it left on screen.
    virtual void present() = 0;

protected:
    FramePresenter() = default;
};

/// A presenter with nothing to show: every frame lasts `dt`.
class FixedStepPresenter : public FramePresenter {
public:
    explicit FixedStepPresenter(double dt) : dt_(dt) {}
    bool beginFrame() override { return true; }
    double frameTime() override { return dt_; }
    void present() override {}

private:
    double dt_;
};

/// Runs `frames` frames (without a limit: until the presenter or the game quits). Returns
/// the number of frames run.
long long runFrames(Runtime& runtime, FramePresenter& presenter, std::optional<long long> frames);

} // namespace canopy

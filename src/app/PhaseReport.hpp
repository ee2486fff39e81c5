#pragma once
// The bot's run measured, for the campaign and level-frame benchmarks: with
// CANOPY_PHASE_TIMES=FILE in its environment, a run of `--autoplay` or `--replay` sums where
// its frames' time goes (the runtime's phase times, see platform/scene/PhaseTimes.hpp), times
// the bot's own thinking and each frame, and writes it all to FILE at its end. The table on
// the standard output and the play itself stay as they are.
// Depends on the runtime's internals only.

#include "platform/scene/Runtime.hpp"

#include <string>
#include <vector>

namespace canopy {

class PhaseReport {
public:
    /// Measures only when the environment names a file.
    explicit PhaseReport(Runtime& runtime);
    /// Writes the report, when measuring.
    ~PhaseReport();
    PhaseReport(const PhaseReport&) = delete;
    PhaseReport& operator=(const PhaseReport&) = delete;

    /// The bot's part of a frame: what `think` does, timed.
    template <class Think> auto think(Think&& work) {
        if (file_.empty()) {
            return work();
        }
        const double start = secondsNow();
        auto result = work();
        thinking_ = secondsNow() - start;
        return result;
    }
    /// One frame of the runtime, timed and tagged with its scene.
    void frame(double dt);

private:
    struct FrameTime {
        std::string scene; // "(switch)" for a frame at whose end the scene changed.
        double seconds = 0;
        double thinking = 0;
    };
    static double secondsNow();

    Runtime& runtime_;
    std::string file_;
    double thinking_ = 0; // This frame's.
    double thinkingTotal_ = 0;
    std::vector<FrameTime> frames_;
};

} // namespace canopy

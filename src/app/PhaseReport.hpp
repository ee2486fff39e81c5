#pragma once
// The bot's run measured, for the campaign and level-frame benchmarks: with
// CANOPY_PHASE_TIMES=FILE in its environment, a run of `--autoplay` or `--replay` sums where
// its frames' time goes (the runtime's phase times, see platform/scene/PhaseTimes.hpp), times
// the bot's part between frames and each frame, and writes it all to FILE at its end. The table on
// the standard output and the play itself stay as they are.
// Depends on the runtime's internals only.

#include "platform/scene/Runtime.hpp"

#include <cstdint>
#include <functional>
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

    /// The bot's part between two frames (its thinking, the scoreboard's reading of the
    /// screen): what `work` does, timed and counted towards the next frame's record.
    template <class Work> auto bot(Work&& work) {
        if (file_.empty()) {
            return work();
        }
        const double start = secondsNow();
        auto result = work();
        botSeconds_ += secondsNow() - start;
        return result;
    }
    /// One frame of the runtime (what `runFrame` does: the stage's frame), timed and tagged
    /// with its scene; answers what `runFrame` answered.
    bool frame(const std::function<bool()>& runFrame);

private:
    // Small, so that a long run's record hardly adds to the resident set it is measured by.
    struct FrameTime {
        std::uint16_t scene = 0; // Into sceneNames_.
        float micros = 0;
        float botMicros = 0; // The bot's part since the frame before.
    };
    static double secondsNow();
    std::uint16_t sceneIndex(const std::string& name);

    Runtime& runtime_;
    std::string file_;
    double botSeconds_ = 0; // Since the last frame.
    double botTotal_ = 0;
    std::vector<std::string> sceneNames_; // "(switch)" for a frame that changed the scene.
    std::vector<FrameTime> frames_;
};

} // namespace canopy

#include "app/PhaseReport.hpp"

#include "platform/scene/RuntimeInternals.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace canopy {

namespace {

const std::string& sceneName(const Runtime& runtime) {
    static const std::string kNone = "(none)";
    return runtime.activeScene() ? runtime.activeScene()->name() : kNone;
}

} // namespace

PhaseReport::PhaseReport(Runtime& runtime) : runtime_(runtime) {
    if (const char* file = std::getenv("CANOPY_PHASE_TIMES"); file && *file) {
        file_ = file;
        RuntimeInternals(runtime_).measurePhases();
    }
}

double PhaseReport::secondsNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void PhaseReport::frame(double dt) {
    if (file_.empty()) {
        runtime_.frame(dt);
        return;
    }
    std::string scene = sceneName(runtime_);
    const double start = secondsNow();
    runtime_.frame(dt);
    const double seconds = secondsNow() - start;
    if (sceneName(runtime_) != scene) {
        scene = "(switch)";
    }
    frames_.push_back({std::move(scene), seconds, thinking_});
    thinkingTotal_ += thinking_;
    thinking_ = 0;
}

PhaseReport::~PhaseReport() {
    if (file_.empty()) {
        return;
    }
    std::ofstream out(file_);
    const PhaseTimes* times = RuntimeInternals(runtime_).phaseTimes();
    if (times) {
        times->write(out);
    }
    out << "bot " << thinkingTotal_ << '\n';
    // Each frame of the bot's loop: its scene, the runtime's frame and the bot's thinking, in
    // microseconds.
    char line[160];
    for (const FrameTime& f : frames_) {
        std::snprintf(line, sizeof line, "frame %s %.2f %.2f\n", f.scene.c_str(), f.seconds * 1e6,
                      f.thinking * 1e6);
        out << line;
    }
    if (!out) {
        std::fprintf(stderr, "canopy: cannot write the phase times to %s\n", file_.c_str());
    }
}

} // namespace canopy

#include "app/PhaseReport.hpp"

#include "platform/scene/RuntimeInternals.hpp"

#include <algorithm>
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

std::uint16_t PhaseReport::sceneIndex(const std::string& name) {
    const auto it = std::find(sceneNames_.begin(), sceneNames_.end(), name);
    if (it != sceneNames_.end()) {
        return static_cast<std::uint16_t>(it - sceneNames_.begin());
    }
    sceneNames_.push_back(name);
    return static_cast<std::uint16_t>(sceneNames_.size() - 1);
}

bool PhaseReport::frame(const std::function<bool()>& runFrame) {
    if (file_.empty()) {
        return runFrame();
    }
    // The old scene still lives when the new one is built, so a switch shows as a new pointer,
    // even to a scene of the same name.
    const Scene* scene = runtime_.activeScene();
    std::uint16_t index = sceneIndex(sceneName(runtime_));
    const double start = secondsNow();
    const bool running = runFrame();
    const double seconds = secondsNow() - start;
    if (runtime_.activeScene() != scene) {
        index = sceneIndex("(switch)");
    }
    frames_.push_back({.scene = index,
                       .micros = static_cast<float>(seconds * 1e6),
                       .botMicros = static_cast<float>(botSeconds_ * 1e6)});
    botTotal_ += botSeconds_;
    botSeconds_ = 0;
    return running;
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
    out << "bot " << botTotal_ + botSeconds_ << '\n';
    // Each frame of the bot's loop: its scene, the runtime's frame and the bot's part since the
    // frame before, in microseconds.
    char line[160];
    for (const FrameTime& f : frames_) {
        std::snprintf(line, sizeof line, "frame %s %.2f %.2f\n", sceneNames_[f.scene].c_str(),
                      static_cast<double>(f.micros), static_cast<double>(f.botMicros));
        out << line;
    }
    if (!out) {
        std::fprintf(stderr, "canopy: cannot write the phase times to %s\n", file_.c_str());
    }
}

} // namespace canopy

// Frame time of each level in play, drawn as a player sees it: the game's own assets, the
// gameplay scene set up for level N, Start pressed, two seconds of play, then frames of the
// window's loop offscreen at 1280 x 720 (GPU work included through glFinish), with the draw
// calls, triangles and plants of the last frame. Also the time the level's models, terrain
// and pictures take to read and to upload, and the resident memory in play. Needs a display
// (xvfb-run works); without one the benchmark reports an error instead of a time.

#include "app/desktop/DesktopSession.hpp"
#include "app/desktop/SceneRenderer.hpp"
#include "app/scenario/ScenarioRunner.hpp"
#include "app/scenario/ScenarioScript.hpp"
#include "platform/data/AssetLibrary.hpp"
#include "platform/render/Model.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

double residentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kb = 0;
            status >> kb;
            return kb / 1024;
        }
    }
    return 0;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// Reads every model of the asset folder as a drawing runtime does, in seconds.
double modelReadSeconds() {
    const std::filesystem::path dir = std::filesystem::path(CANOPY_ASSET_DIR_BENCH) / "models";
    canopy::AssetLibrary library(CANOPY_ASSET_DIR_BENCH, canopy::AssetLibrary::Reading::ForDrawing);
    const auto start = std::chrono::steady_clock::now();
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        library.get<canopy::Model>("models/" + entry.path().filename().string());
    }
    return secondsSince(start);
}

std::unique_ptr<canopy::DesktopSession> openSession(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no display; run under xvfb-run");
        return nullptr;
    }
    canopy::RuntimeOptions runtime;
    runtime.assetDir = CANOPY_ASSET_DIR_BENCH;
    runtime.headless = false;
    runtime.echoLog = false;
    runtime.seed = 1;
    canopy::DesktopOptions options;
    options.hidden = true;
    options.scenario = true; // Advertising as in scenarios: nothing pops up over the play.
    options.fixedFrameTime = 1.0 / 60.0;
    options.finishEachFrame = true;
    try {
        return std::make_unique<canopy::DesktopSession>(runtime, options);
    } catch (const canopy::DesktopError& e) {
        state.SkipWithError(e.what());
        return nullptr;
    }
}

bool startLevel(canopy::DesktopSession& session, int level, benchmark::State& state,
                const std::string& setUp = "") {
    std::string error;
    const auto script =
        canopy::parseScenarioText("bench",
                                  "screen 1280 720\nlevel " + std::to_string(level - 1) +
                                      "\npress GameManager/Objective/Start\n" + setUp + "wait 2\n",
                                  error);
    std::string report;
    if (!script || canopy::runScenario(session.runtime(), *script, 1.0 / 60.0, report) != 0) {
        state.SkipWithError((error + report).c_str());
        return false;
    }
    return true;
}

void frame(canopy::DesktopSession& session) {
    session.beginFrame();
    session.runtime().frame(session.frameTime());
    session.present();
}

void BM_DesktopLevelFrame(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const double readSeconds = modelReadSeconds();
    std::unique_ptr<canopy::DesktopSession> session = openSession(state);
    if (!session || !startLevel(*session, level, state)) {
        return;
    }
    const auto upload = std::chrono::steady_clock::now();
    frame(*session); // The first frame drawn uploads the level's meshes and pictures.
    const double uploadSeconds = secondsSince(upload);
    for (int i = 0; i < 30; ++i) {
        frame(*session);
    }
    for (auto _ : state) {
        frame(*session);
    }
    const canopy::RenderFigures& figures = session->sceneFigures();
    state.counters["median_ms"] = session->stats().medianFrameMs();
    state.counters["draw_ms"] = session->stats().medianDrawingMs();
    state.counters["draw_calls"] = figures.drawCalls;
    state.counters["triangles"] = static_cast<double>(figures.triangles);
    state.counters["plants"] = figures.plants;
    state.counters["load_ms"] = (readSeconds + uploadSeconds) * 1000;
    state.counters["rss_mb"] = residentMegabytes();
}
BENCHMARK(BM_DesktopLevelFrame)->DenseRange(1, 10)->Unit(benchmark::kMillisecond)->Iterations(240);

} // namespace

namespace {

/// Level one's character on open ground with `count` villagers' elders idling in a grid
/// before it, all in view of the follow camera.
std::string charactersInView(int count) {
    std::string lines = "place PlayerHolder/Player 0,0,-100 0\n";
    for (int i = 0; i < count; ++i) {
        const std::string name = "Elder" + std::to_string(i);
        lines += "spawn templates/actors/talker.json " + std::to_string(-6 + (i % 6) * 2.4) +
                 ",0," + std::to_string(-92 + (i / 6) * 2.0) + " 180 as " + name + "\nset " + name +
                 ":ConversationManager.UiPanel Hud\nset " + name +
                 ":ConversationManager.MissionText Hud/MissionText\nactivate " + name + "\n";
    }
    return lines;
}

void BM_DesktopCharacters(benchmark::State& state) {
    std::unique_ptr<canopy::DesktopSession> session = openSession(state);
    const int count = static_cast<int>(state.range(0));
    if (!session || !startLevel(*session, 1, state, charactersInView(count))) {
        return;
    }
    for (int i = 0; i < 30; ++i) {
        frame(*session);
    }
    for (auto _ : state) {
        frame(*session);
    }
    state.counters["median_ms"] = session->stats().medianFrameMs();
    state.counters["draw_calls"] = session->sceneFigures().drawCalls;
    state.counters["triangles"] = static_cast<double>(session->sceneFigures().triangles);
}
BENCHMARK(BM_DesktopCharacters)->Arg(0)->Arg(30)->Unit(benchmark::kMillisecond)->Iterations(240);

} // namespace

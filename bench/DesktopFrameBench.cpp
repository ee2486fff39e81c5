// Frame time of the desktop game: the heaviest level of the real gameplay scene in play (its
// briefing closed), run and drawn offscreen at 1280 x 720 through the same loop as the window,
// GPU work included. Needs a display (xvfb-run works); without one the benchmark reports an
// error instead of a time.

#include "app/desktop/DesktopSession.hpp"
#include "app/scenario/RefResolver.hpp"
#include "platform/scene/SceneObject.hpp"
#include "platform/ui/Button.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

/// The temple's level, the slowest of the ten to draw (docs/BENCHMARKS.md, "Desktop").
constexpr int kHeaviestLevel = 9;

void frame(canopy::DesktopSession& session) {
    session.beginFrame();
    session.runtime().frame(session.frameTime());
    session.present();
}

/// Starts level `level` (1 to 10) of the gameplay scene as the level selection does, and
/// closes its briefing; false when the scene does not start.
bool startLevel(canopy::DesktopSession& session, int level) {
    const canopy::RefTarget current =
        canopy::resolveRef(session.runtime(), "PlayerPositionManager::currentLevel");
    if (!current.resolved || !canopy::writeField(*current.field, canopy::Value(level - 1)) ||
        !session.startScene("gameplay")) {
        return false;
    }
    frame(session);
    canopy::SceneObject* start = session.runtime().find("GameManager");
    start = start ? start->findPath("Objective/Start") : nullptr;
    auto* button = start ? start->getComponent<canopy::Button>() : nullptr;
    return button && button->click();
}

void BM_DesktopGameplayFrame(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no display; run under xvfb-run");
        return;
    }
    canopy::RuntimeOptions runtime;
    runtime.assetDir = CANOPY_ASSET_DIR_BENCH;
    runtime.headless = false;
    runtime.echoLog = false;
    canopy::DesktopOptions options;
    options.hidden = true;
    options.scenario = true; // No advertisement over the level.
    options.fixedFrameTime = 1.0 / 60.0;
    options.finishEachFrame = true;
    std::unique_ptr<canopy::DesktopSession> session;
    try {
        session = std::make_unique<canopy::DesktopSession>(runtime, options);
    } catch (const canopy::DesktopError& e) {
        state.SkipWithError(e.what());
        return;
    }
    if (!startLevel(*session, kHeaviestLevel)) {
        state.SkipWithError("the level did not start");
        return;
    }
    for (int i = 0; i < 60; ++i) { // Warm up: the mesh bake, textures, the first shadow map.
        frame(*session);
    }
    for (auto _ : state) {
        frame(*session);
    }
    state.counters["median_ms"] = session->stats().medianFrameMs();
    state.counters["draw_ms"] = session->stats().medianDrawingMs();
    state.counters["hooks_ms"] = session->stats().medianHooksMs();
}
BENCHMARK(BM_DesktopGameplayFrame)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

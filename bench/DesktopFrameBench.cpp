// Frame time of the desktop game: the busy gameplay scene of the desktop tests (150 trees, 60
// stones, eleven characters, zones and a HUD) run and drawn offscreen at 1280 x 720 through
// the same loop as the window, GPU work included. Needs a display (xvfb-run works); without
// one the benchmark reports an error instead of a time.

#include "app/desktop/DesktopSession.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

void BM_DesktopGameplayFrame(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no display; run under xvfb-run");
        return;
    }
    canopy::RuntimeOptions runtime;
    runtime.assetDir = CANOPY_DESKTOP_BENCH_DATA_DIR;
    runtime.headless = false;
    runtime.echoLog = false;
    canopy::DesktopOptions options;
    options.hidden = true;
    options.fixedFrameTime = 1.0 / 60.0;
    options.finishEachFrame = true;
    std::unique_ptr<canopy::DesktopSession> session;
    try {
        session = std::make_unique<canopy::DesktopSession>(runtime, options);
    } catch (const canopy::DesktopError& e) {
        state.SkipWithError(e.what());
        return;
    }
    if (!session->startScene("gameplay")) {
        state.SkipWithError("no gameplay scene");
        return;
    }
    for (int i = 0; i < 10; ++i) { // Warm up: textures, shaders, the first shadow map.
        session->beginFrame();
        session->runtime().frame(session->frameTime());
        session->present();
    }
    for (auto _ : state) {
        session->beginFrame();
        session->runtime().frame(session->frameTime());
        session->present();
    }
    state.counters["median_ms"] = session->stats().medianFrameMs();
    state.counters["draw_ms"] = session->stats().medianDrawingMs();
    state.counters["hooks_ms"] = session->stats().medianHooksMs();
}
BENCHMARK(BM_DesktopGameplayFrame)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

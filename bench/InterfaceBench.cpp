// The interface pass over the busiest screen, the level selection (ten cards, thirty star
// markers and thirty slots, locks and labels): the layout check, the drawing order with
// every shown widget's place, and a hit-test, as a frame of the window does them. Also what
// a full layout costs when the screen size changes every pass.

#include "app/GameRuntime.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/scene/SceneLoader.hpp"
#include "platform/ui/Interface.hpp"
#include "platform/ui/Widget.hpp"
#include "session/GameManager.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace canopy {
namespace {

/// A headless game runtime showing the level selection with every level open.
struct LevelSelection {
    LevelSelection() {
        RuntimeOptions o;
        o.assetDir = CANOPY_ASSET_DIR_BENCH;
        dataDir = std::filesystem::temp_directory_path() /
                  ("canopy-interface-bench-" + std::to_string(::getpid()));
        o.dataDir = dataDir;
        o.echoLog = false;
        o.headless = true;
        runtime = createGameRuntime(o, GameRuntimeKind::Scenario);
        for (const char* key : {"levelTwo", "levelThere", "levelFour", "levelFive", "levelSix",
                                "levelSeven", "levelEight", "levelNine", "levelTen"}) {
            runtime->store().setInt(key, 1);
        }
        for (const char* key : {"levelOneStars", "levelTwoStars", "levelThreeStars"}) {
            runtime->store().setInt(key, 3);
        }
        runtime->app().setScreenSize(2340, 1080);
        GameManager::Scene = 2; // The hub opens at the level selection.
        runtime->scenes().load("AllScenes");
        for (int i = 0; i < 3; ++i) {
            runtime->frame(1.0 / 60.0);
        }
    }
    ~LevelSelection() {
        runtime.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
    }
    /// One pass: the layout as drawn (checked, worked out again only if needed), the shown
    /// widgets in order, and a click's hit-test.
    std::size_t pass() {
        const Interface& ui = runtime->service<Interface>();
        std::size_t shown = 0;
        for (const Interface::Placed& p : ui.layout()) {
            shown += p.widget && p.widget->visible() && p.place.visible.width > 0;
        }
        return shown + (ui.clickTargetAt({1170, 540}) != nullptr);
    }

    std::unique_ptr<Runtime> runtime;
    std::filesystem::path dataDir;
};

void interfacePassLevelSelection(benchmark::State& state) {
    LevelSelection s;
    const Interface& ui = s.runtime->service<Interface>();
    const std::uint64_t before = ui.layoutCount();
    std::size_t shown = 0;
    for (auto _ : state) {
        shown = s.pass();
        benchmark::DoNotOptimize(shown);
    }
    state.counters["widgets"] = static_cast<double>(ui.layout().size());
    state.counters["shown"] = static_cast<double>(shown);
    state.counters["layouts"] = static_cast<double>(ui.layoutCount() - before);
}
BENCHMARK(interfacePassLevelSelection)->Unit(benchmark::kMicrosecond);

void interfacePassAfterResize(benchmark::State& state) {
    LevelSelection s;
    int flip = 0;
    for (auto _ : state) {
        flip ^= 1;
        s.runtime->app().setScreenSize(flip ? 1024 : 2340, flip ? 768 : 1080);
        benchmark::DoNotOptimize(s.pass());
    }
}
BENCHMARK(interfacePassAfterResize)->Unit(benchmark::kMicrosecond);

void levelSelectionFrame(benchmark::State& state) {
    LevelSelection s;
    for (auto _ : state) {
        s.runtime->frame(1.0 / 60.0);
        benchmark::DoNotOptimize(s.pass());
    }
}
BENCHMARK(levelSelectionFrame)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace canopy

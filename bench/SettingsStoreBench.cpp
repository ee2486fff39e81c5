// The settings store's share of a frame: a frame that changes 20 settings and commits them,
// on a real file. Target: well under 1 ms median, so a commit every frame costs nothing a
// player could see.

#include "platform/log/Log.hpp"
#include "platform/store/SettingsStore.hpp"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// The progress keys a level completion touches: cash, the unlocks and the stars.
const std::array<std::string, 20> kKeys = {
    "playerCash",    "levelTwo",        "levelThere",      "levelFour",      "levelFive",
    "levelSix",      "levelSeven",      "levelEight",      "levelNine",      "levelTen",
    "levelOneStars", "levelTwoStars",   "levelThreeStars", "levelFourStars", "levelFiveStars",
    "levelSixStars", "levelSevenStars", "levelEightStars", "levelNineStars", "levelTenStars"};

void BM_SettingsStore_FrameOfTwentyWritesAndCommit(benchmark::State& state) {
    std::string pattern = (fs::temp_directory_path() / "canopy-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("cannot create a temporary directory");
        return;
    }
    const fs::path dir = pattern;
    {
        canopy::Log log;
        log.setEcho(false);
        canopy::SettingsStore store(dir / "settings.db", log);
        int frame = 0;
        for (auto _ : state) {
            for (std::size_t i = 0; i < kKeys.size(); ++i) {
                store.setInt(kKeys[i], frame + static_cast<int>(i));
            }
            if (!store.commit()) {
                state.SkipWithError("commit failed");
                break;
            }
            ++frame;
        }
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

BENCHMARK(BM_SettingsStore_FrameOfTwentyWritesAndCommit)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

} // namespace

// When the browser's copy of the saved game is brought up to date, frame by frame.

#include "app/SaveFlushPolicy.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace canopy {
namespace {

struct Frame {
    double time;
    std::uint64_t commits;
    std::string_view scene;
    bool hidden = false;
};

std::vector<double> flushTimes(const std::vector<Frame>& frames) {
    SaveFlushPolicy policy;
    std::vector<double> flushed;
    for (const Frame& f : frames) {
        const bool due = f.hidden ? policy.onHidden(f.commits, f.time)
                                  : policy.afterFrame(f.commits, f.scene, f.time);
        if (due) {
            flushed.push_back(f.time);
        }
    }
    return flushed;
}

TEST(SaveFlushPolicy, FlushesAtOnceAfterQuietThenAtMostEverySecond) {
    // A commit every frame from 0.5 s on: the first flushes at once, then one a second.
    std::vector<Frame> frames{{0.0, 0, "startMenu"}};
    for (int i = 0; i <= 30; ++i) {
        frames.push_back({0.5 + i * 0.1, static_cast<std::uint64_t>(i + 1), "startMenu"});
    }
    const std::vector<double> flushed = flushTimes(frames);
    ASSERT_EQ(flushed.size(), 4U);
    EXPECT_DOUBLE_EQ(flushed[0], 0.5);
    for (std::size_t i = 1; i < flushed.size(); ++i) {
        EXPECT_NEAR(flushed[i] - flushed[i - 1], 1.0, 1e-9);
    }
}

TEST(SaveFlushPolicy, NothingWrittenNothingFlushed) {
    EXPECT_TRUE(
        flushTimes(
            {{0, 0, "splash"}, {5, 0, "startMenu"}, {6, 0, "gameplay"}, {7, 0, "gameplay", true}})
            .empty());
}

TEST(SaveFlushPolicy, SceneSwitchAndHidingFlushWhatIsPending) {
    const std::vector<double> flushed = flushTimes({
        {0.0, 1, "gameplay"},        // written after a quiet start: at once
        {0.2, 2, "gameplay"},        // within the second: waits
        {0.3, 2, "AllScenes"},       // the level ended and the hub loads: at once
        {0.4, 3, "AllScenes"},       // waits...
        {0.5, 3, "AllScenes", true}, // ...until the page is hidden
        {0.6, 3, "AllScenes", true}, // hidden again with nothing new: nothing
    });
    EXPECT_EQ(flushed, (std::vector<double>{0.0, 0.3, 0.5}));
}

} // namespace
} // namespace canopy

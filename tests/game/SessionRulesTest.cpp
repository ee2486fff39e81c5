// The level session's arithmetic: countdown text, star grades, the loading percentage, the
// level selection's scroll position and the keys each level writes.

#include "frontend/LevelLoader.hpp"
#include "frontend/LevelLockManager.hpp"
#include "platform/data/AssetLibrary.hpp"
#include "session/LevelConfiguration.hpp"
#include "session/PlayerPositionManager.hpp"
#include "session/SavedKeys.hpp"
#include "session/TimeManager.hpp"
#include "support/TestRuntime.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace canopy::test {
namespace {

TEST(Countdown, FormatsHoursMinutesSecondsAfterRoundingToMilliseconds) {
    struct Case {
        float seconds;
        const char* text;
    };
    const Case cases[] = {
        {120.0f, "00:02:00"},   {119.983f, "00:01:59"},         {59.4f, "00:00:59"},
        {3725.0f, "01:02:05"},  {0.0004f, "00:00:00"},          {0.9996f, "00:00:01"},
        {59.9994f, "00:00:59"}, {86400.0f + 61.0f, "00:01:01"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimeManager::formatDuration(c.seconds), c.text) << c.seconds;
    }
}

TEST(Countdown, GradesStarsFromTheTimeLeftAgainstTheLevelsLength) {
    auto runtime = makeRuntime();
    auto kestrel = runtime->assets().get<LevelConfiguration>("config/kestrel.json");
    SceneObject& holder = runtime->createObject("timer");
    holder.setActive(false); // The timer reads its level's length when it is created.
    auto& timer = holder.addComponent<TimeManager>();
    timer.levelConfig = kestrel;
    // Activation comes last, so that levelConfig is already set when the timer reads it.
    holder.setActive(true);
    struct Case {
        int level;
        float left;
        int stars;
    };
    // Lengths come from the shipped configuration, so the half-time cases follow a retuned level.
    // The 20.1 second case still needs a first level of at least 40.2 seconds, or it would earn
    // three stars.
    const int one = kestrel->levelTimes[0];
    const int ten = kestrel->levelTimes[9];
    // More than half the time left earns three stars, and exactly half does not. Otherwise more
    // than 20 seconds earns two, and 20 or less, even a negative time, earns one.
    const Case cases[] = {
        {0, one * 0.5f + 0.1f, 3},
        {0, one * 0.5f, 2},
        {0, 20.1f, 2},
        {0, 20.0f, 1},
        {0, 0.0f, 1},
        {0, -15.0f, 1},
        {9, ten * 0.5f + 1, 3},
        {9, ten * 0.5f - 1, 2},
    };
    for (const Case& c : cases) {
        // The level and the time left are static, so one timer serves all the cases.
        PlayerPositionManager::currentLevel = c.level;
        TimeManager::maxTime = c.left;
        EXPECT_EQ(timer.givingStars(), c.stars)
            << "level " << c.level << ", " << c.left << " s left";
    }
    // The static level outlives this test, so it goes back to the first one for whatever runs next
    // in the process.
    PlayerPositionManager::currentLevel = 0;
}

// Progress is divided by 0.7 and capped at full: 0.35 gives 50%, and 0.9 stays at 100%. The text
// keeps its decimals, as 0.09 shows.
TEST(LoadingScreen, ScalesProgressSoTheBarIsFullAtSeventyPercent) {
    struct Case {
        float progress;
        const char* text;
    };
    const Case cases[] = {{0.0f, "0%"},   {0.35f, "50%"},        {0.7f, "100%"}, {0.9f, "100%"},
                          {1.0f, "100%"}, {0.09f, "12.857143%"}, {0.63f, "90%"}};
    for (const Case& c : cases) {
        EXPECT_EQ(LevelLoader::percentText(LevelLoader::fractionOf(c.progress)), c.text)
            << c.progress;
    }
}

// The expected positions start at 0.13 and rise by 0.1 per level, so level index 8 gives 0.13 +
// 0.8 = 0.93.
TEST(LevelSelection, ScrollsToTheFurthestUnlockedLevel) {
    EXPECT_NEAR(LevelLockManager::scrollPositionFor(0), 0.13f, 1e-6f);
    EXPECT_NEAR(LevelLockManager::scrollPositionFor(2), 0.33f, 1e-6f);
    EXPECT_NEAR(LevelLockManager::scrollPositionFor(8), 0.93f, 1e-6f);
}

// Level indexes run from 0 to 9. The unlock key belongs to the following level, so index 8 yields
// "levelTen" and index 9 has none.
TEST(SavedKeys, EachLevelWritesItsOwnStarsAndUnlocksTheNext) {
    EXPECT_EQ(SavedKeys::starsKeyOf(0), "levelOneStars");
    EXPECT_EQ(SavedKeys::starsKeyOf(9), "levelTenStars");
    EXPECT_EQ(SavedKeys::starsKeyOf(10), std::nullopt);
    EXPECT_EQ(SavedKeys::unlockKeyAfter(0), "levelTwo");
    EXPECT_EQ(SavedKeys::unlockKeyAfter(1), "levelThere");
    EXPECT_EQ(SavedKeys::unlockKeyAfter(8), "levelTen");
    EXPECT_EQ(SavedKeys::unlockKeyAfter(9), std::nullopt);
    EXPECT_EQ(SavedKeys::unlockKeyAfter(-1), std::nullopt);
}

TEST(LevelConfiguration, AShortTableIsABrokenAsset) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("canopy-kestrel-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // library opens it.
    std::ofstream(dir / "short.json")
        << R"({"type": "KestrelStudio", "fields": {"levelTimes": [90, 120], "levelObjectives": []}})";
    AssetLibrary assets(dir);
    try {
        assets.load("short.json");
        // Without this line, a load that throws nothing would let the test pass.
        ADD_FAILURE() << "a table with two levels loaded";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("KestrelStudio.levelTimes"), std::string::npos)
            << e.what();
    }
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace canopy::test

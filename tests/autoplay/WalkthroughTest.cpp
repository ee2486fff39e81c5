// The walkthrough's steps against the gameplay scene, and the result table's lines.

#include "app/autoplay/Walkthrough.hpp"
#include "app/autoplay/Scoreboard.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <string>

namespace canopy::autoplay {
namespace {

using nlohmann::json;

/// The names of everything under `Levels/LevelN` in the scene file, by level.
std::set<std::string> namesInGroup(const json& scene, int level) {
    std::set<std::string> names;
    const std::string group = "Level" + std::to_string(level);
    // The lambda takes itself as `self` because it cannot name itself. The walk is depth first, so
    // objects nested at any depth count.
    const auto collect = [&](const auto& self, const json& entry) -> void {
        names.insert(entry.value("name", ""));
        for (const json& child : entry.value("children", json::array())) {
            self(self, child);
        }
    };
    for (const json& root : scene["objects"]) {
        if (root.value("name", "") != "Levels") {
            continue;
        }
        for (const json& g : root.value("children", json::array())) {
            if (g.value("name", "") == group) {
                // Collection starts at the group's children, so the group's own name is not in the
                // set.
                for (const json& child : g.value("children", json::array())) {
                    collect(collect, child);
                }
            }
        }
    }
    // A level with no group in the scene yields an empty set, so its steps fail the test instead
    // of passing unchecked.
    return names;
}

TEST(Walkthrough, EveryStepNamesAnObjectOfItsLevelGroup) {
    std::ifstream in(std::string(CANOPY_ASSET_DIR) + "/scenes/gameplay.json");
    ASSERT_TRUE(in);
    const json scene = json::parse(in);
    ASSERT_FALSE(walkthrough().empty());
    // Starting from 0 with a strict comparison makes the first level at least 1 and rejects a
    // level listed twice.
    int previous = 0;
    for (const LevelWalk& walk : walkthrough()) {
        EXPECT_GT(walk.level, previous) << "the walkthrough lists its levels in order";
        previous = walk.level;
        EXPECT_FALSE(walk.steps.empty()) << "level " << walk.level;
        const std::set<std::string> names = namesInGroup(scene, walk.level);
        for (const Step& step : walk.steps) {
            EXPECT_TRUE(names.contains(std::string(step.target)))
                << "level " << walk.level << ": " << step.target << " is not in Levels/Level"
                << walk.level;
        }
        // Addresses are compared, so `walkOf` must hand back the very element of the table that
        // `walkthrough()` exposes; an equal copy would fail.
        EXPECT_EQ(walkOf(walk.level), &walk);
    }
    EXPECT_EQ(walkOf(0), nullptr);
    EXPECT_EQ(walkOf(11), nullptr);
}

TEST(Scoreboard, ReadsTheCountdownAndWritesAlignedLines) {
    // 1 * 60 + 45 = 105.
    EXPECT_EQ(countdownSeconds("00:01:45"), 105);
    EXPECT_EQ(countdownSeconds("01:00:00"), 3600);
    EXPECT_EQ(countdownSeconds("00:00:00"), 0);
    // -1 marks text that is not a full countdown and stays distinct from 0, a countdown that has
    // run out. A missing field or one trailing character is enough to be refused.
    for (const char* text : {"Time's UP", "", "00:01", "00:01:45x"}) {
        EXPECT_EQ(countdownSeconds(text), -1) << text;
    }
    EXPECT_EQ(tableHeader(), "level  result  left  stars  cash");
    // Between the rows below, the time left is aligned on its right edge: 97 and 12 fill two
    // places and 0 gets one more space before it. The other columns start at the same place in
    // each row.
    EXPECT_EQ(tableLine({1, LevelOutcome::Completed, 97, 3, 250}),
              "1      completed   97  3     250");
    EXPECT_EQ(tableLine({10, LevelOutcome::TimeUp, 0, 0, 1650}),
              "10     time up      0  0     1650");
    EXPECT_EQ(tableLine({4, LevelOutcome::Failed, 12, 0, 850}), "4      failed      12  0     850");
}

} // namespace
} // namespace canopy::autoplay

// The command line's play modes: --autoplay with its --levels and --record, --replay, and
// the combinations refused as usage errors.

#include "app/CommandLine.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace canopy {
namespace {

TEST(CommandLine, LevelRangesAreOneToTenInOrder) {
    struct Case {
        const char* text;
        std::optional<LevelRange> expected;
    };
    const Case cases[] = {
        {"1-10", LevelRange{1, 10}}, {"1-3", LevelRange{1, 3}}, {"4", LevelRange{4, 4}},
        {"10", LevelRange{10, 10}},  {"7-7", LevelRange{7, 7}}, {"0-3", std::nullopt},
        {"3-11", std::nullopt},      {"5-2", std::nullopt},     {"11", std::nullopt},
        {"0", std::nullopt},         {"", std::nullopt},        {"-", std::nullopt},
        {"1-", std::nullopt},        {"-3", std::nullopt},      {"1-3-5", std::nullopt},
        {" 2", std::nullopt},        {"2a", std::nullopt},      {"+2", std::nullopt},
        {"010", std::nullopt},       {"1--3", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseLevelRange(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(CommandLine, AutoplayAndReplayOptionsAreRead) {
    const auto autoplay = parseCommandLine(
        {"--headless", "--autoplay", "--levels", "2-5", "--record", "run.txt", "--seed", "7"});
    ASSERT_TRUE(autoplay.options) << autoplay.error;
    EXPECT_TRUE(autoplay.options->autoplay);
    EXPECT_EQ(autoplay.options->levels, (LevelRange{2, 5}));
    EXPECT_EQ(autoplay.options->record, "run.txt");
    EXPECT_FALSE(autoplay.options->replay);

    const auto whole = parseCommandLine({"--autoplay"});
    ASSERT_TRUE(whole.options);
    EXPECT_FALSE(whole.options->levels) << "without --levels the whole game is played";

    const auto replay = parseCommandLine({"--headless", "--replay", "run.txt"});
    ASSERT_TRUE(replay.options) << replay.error;
    EXPECT_EQ(replay.options->replay, "run.txt");
    EXPECT_FALSE(replay.options->autoplay);
}

TEST(CommandLine, PlayModeMisuseIsAUsageError) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    const Case cases[] = {
        {{"--autoplay", "--levels", "0-3"}, "--levels needs A-B with 1 <= A <= B <= 10"},
        {{"--autoplay", "--levels", "4-2"}, "--levels needs A-B"},
        {{"--autoplay", "--levels"}, "--levels needs A-B"},
        {{"--autoplay", "--record"}, "--record needs a file"},
        {{"--replay"}, "--replay needs a file"},
        {{"--levels", "1-3"}, "--levels needs --autoplay"},
        {{"--record", "x"}, "--record needs --autoplay"},
        {{"--replay", "x", "--record", "y"}, "--record needs --autoplay"},
        {{"--autoplay", "--replay", "x"}, "--autoplay and --replay cannot be used together"},
        {{"--autoplay", "--scenario", "s.scn"}, "--scenario cannot be used with --autoplay"},
        {{"--scenario", "s.scn", "--autoplay"}, "--scenario cannot be used with --autoplay"},
        {{"--autoplay", "--frames", "10"}, "--frames cannot be used with --autoplay"},
        {{"--replay", "x", "--scenario", "s.scn"}, "--scenario cannot be used with --replay"},
        {{"--replay", "x", "--frames", "3"}, "--frames cannot be used with --replay"},
    };
    for (const Case& c : cases) {
        const auto result = parseCommandLine(c.args);
        EXPECT_FALSE(result.options) << c.error;
        EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
    }
}

} // namespace
} // namespace canopy

// Command lines a careless player or a script may give: each bad one is refused (usage, exit
// status 2) before the game starts, rather than taken and run on without saving.

#include "app/CommandLine.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace canopy {
namespace {

namespace fs = std::filesystem;

// `valid` stands for both halves of the result: options with no error text, or an error text with
// no options.
struct Arguments {
    std::vector<std::string> args;
    bool valid;
};

class CommandLineCase : public testing::TestWithParam<Arguments> {};

TEST_P(CommandLineCase, IsTakenOrRefused) {
    const CommandLineResult parsed = parseCommandLine(GetParam().args);
    EXPECT_EQ(parsed.options.has_value(), GetParam().valid) << parsed.error;
    EXPECT_EQ(parsed.error.empty(), GetParam().valid);
}

// The pairs sit on either side of a limit: 16384 is taken and 16385 refused, for width and height
// alike. The value 99999999999 does not even fit a 32-bit integer and must be refused rather than
// wrapped. Safe-area insets must leave some screen over: on 800x600, a top and a bottom of 300 use
// up the whole height.
INSTANTIATE_TEST_SUITE_P(
    Screens, CommandLineCase,
    testing::Values(
        Arguments{{"--screen", "1280x720"}, true}, Arguments{{"--screen", "16384x16384"}, true},
        Arguments{{"--screen", "1x1"}, true}, Arguments{{"--screen", "16385x720"}, false},
        Arguments{{"--screen", "1280x16385"}, false},
        Arguments{{"--screen", "99999999x99999999"}, false},
        Arguments{{"--screen", "99999999999x720"}, false}, Arguments{{"--screen", "0x720"}, false},
        Arguments{{"--screen", "-5x720"}, false}, Arguments{{"--screen", "1280x"}, false},
        Arguments{{"--screen", "x"}, false}, Arguments{{"--safe-area", "100,0,0,40"}, true},
        Arguments{{"--safe-area", "0,0,0,0"}, true}, Arguments{{"--safe-area", "100,0,0"}, false},
        Arguments{{"--safe-area", "100,0,0,0,0"}, false},
        Arguments{{"--safe-area", "-1,0,0,0"}, false},
        Arguments{{"--safe-area", "1.5,0,0,0"}, false},
        Arguments{{"--safe-area", "640,0,640,0"}, false},
        Arguments{{"--screen", "800x600", "--safe-area", "0,300,0,300"}, false}));

TEST(CommandLine, TheSafeAreaIsReadLeftTopRightBottom) {
    // The four insets all differ, so two sides read in the wrong order would show.
    const auto parsed = parseCommandLine({"--screen", "2340x1080", "--safe-area", "100,0,20,40"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->safeArea,
              (ScreenInsets{.left = 100, .top = 0, .right = 20, .bottom = 40}));
}

// Gives every test a fresh folder of its own, holding one ordinary file named `file` to stand in
// the way where a folder is wanted.
class DataDir : public testing::Test {
protected:
    DataDir() {
        std::string pattern = (fs::temp_directory_path() / "canopy-cl-XXXXXX").string();
        // mkdtemp writes the unique name over the X's in place, so it needs the string's own
        // writable buffer, and `dir` can be taken from `pattern` only afterwards.
        if (mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "cannot create a temporary directory";
        }
        dir = pattern;
        // The stream is a temporary, so it is closed at the end of this statement and the file is
        // on disk before a test body runs.
        std::ofstream(dir / "file") << "not a folder";
    }
    ~DataDir() override {
        // The overload with an error code does not throw on a file system error; an exception
        // leaving a destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

TEST_F(DataDir, AFolderOrOneThatCanBeMadeIsTaken) {
    // An empty string means the folder can be used; otherwise the string is the message for the
    // player. In the second call neither `new` nor `deeper` exists yet, so missing parents have to
    // be made too.
    EXPECT_EQ(prepareDataDir(dir), "");
    EXPECT_EQ(prepareDataDir(dir / "new" / "deeper"), "");
    EXPECT_TRUE(fs::is_directory(dir / "new" / "deeper"));
}

TEST_F(DataDir, AFileOrAPathThroughAFileIsRefused) {
    // Three ways of not being a folder: an ordinary file, a path whose parent is a file and so
    // can't be created, and a device. The message must name the path it refuses.
    for (const fs::path& bad : {dir / "file", dir / "file" / "below", fs::path("/dev/null")}) {
        const std::string problem = prepareDataDir(bad);
        EXPECT_NE(problem.find(bad.string()), std::string::npos) << bad << ": " << problem;
    }
}

TEST_F(DataDir, TheExecutableRefusesItWithUsageAndStatusTwo) {
    for (const std::string& args : {"--data-dir " + (dir / "file").string(),
                                    "--data-dir " + (dir / "file" / "below").string(),
                                    std::string("--screen 99999999x99999999")}) {
        // popen in read mode catches standard output alone, so the shell joins standard error to
        // it; otherwise a usage text printed there would be missed.
        const std::string command =
            std::string(CANOPY_EXECUTABLE) + " --headless --frames 1 " + args + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, pipe)) {
            output += buffer;
        }
        // The output is read to its end first, so the child isn't cut off while writing. pclose
        // gives a wait status, not an exit code: WEXITSTATUS means something only once WIFEXITED
        // holds, so a run ended by a signal does not pass as status 2.
        const int raw = pclose(pipe);
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 2) << args << "\n" << output;
        EXPECT_NE(output.find("usage: canopy"), std::string::npos) << args << "\n" << output;
    }
}

// The play modes: --autoplay with its --levels and --record, --replay, and the combinations
// refused as usage errors.

TEST(CommandLine, LevelRangesAreOneToTenInOrder) {
    struct Case {
        const char* text;
        std::optional<autoplay::LevelSpan> expected;
    };
    // A single number N stands for the span N to N, and nullopt marks a refusal. " 2", "+2", "2a"
    // and "010" are there because the standard number parsers would take them, skipping the space,
    // the sign, the tail or the leading zero.
    const Case cases[] = {
        {"1-10", autoplay::LevelSpan{1, 10}},
        {"1-3", autoplay::LevelSpan{1, 3}},
        {"4", autoplay::LevelSpan{4, 4}},
        {"10", autoplay::LevelSpan{10, 10}},
        {"7-7", autoplay::LevelSpan{7, 7}},
        {"0-3", std::nullopt},
        {"3-11", std::nullopt},
        {"5-2", std::nullopt},
        {"11", std::nullopt},
        {"0", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"1-", std::nullopt},
        {"-3", std::nullopt},
        {"1-3-5", std::nullopt},
        {" 2", std::nullopt},
        {"2a", std::nullopt},
        {"+2", std::nullopt},
        {"010", std::nullopt},
        {"1--3", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(autoplay::parseLevelSpan(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(CommandLine, AutoplayAndReplayOptionsAreRead) {
    const auto autoplay = parseCommandLine(
        {"--headless", "--autoplay", "--levels", "2-5", "--record", "run.txt", "--seed", "7"});
    ASSERT_TRUE(autoplay.options) << autoplay.error;
    EXPECT_TRUE(autoplay.options->autoplay);
    EXPECT_EQ(autoplay.options->levels, (autoplay::LevelSpan{2, 5}));
    EXPECT_EQ(autoplay.options->record, "run.txt");
    EXPECT_FALSE(autoplay.options->replay);

    const auto whole = parseCommandLine({"--autoplay"});
    ASSERT_TRUE(whole.options);
    // The missing option stays empty instead of being filled in as 1 to 10, so later code can tell
    // whether a range was asked for.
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
    // The expected text is a part of the message, not the whole, so the shorter entries match
    // longer messages. A missing value gets the same complaint as a bad range, and --scenario with
    // --autoplay is given in both orders because the answer must not depend on which comes first.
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
        {{"--autoplay", "--safe-area", "100,0,0,0"}, "--safe-area cannot be used with --autoplay"},
    };
    for (const Case& c : cases) {
        const auto result = parseCommandLine(c.args);
        EXPECT_FALSE(result.options) << c.error;
        EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
    }
}

} // namespace
} // namespace canopy

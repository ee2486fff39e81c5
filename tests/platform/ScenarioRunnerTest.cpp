// The scenario runner's refusals: numbers it cannot honour (non-finite, out of range) are
// malformed lines refused before anything runs, and only a regular file of bounded size is
// read as a scenario.

#include "app/scenario/ScenarioRunner.hpp"
#include "platform/scene/Runtime.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace canopy {
namespace {

// Gives the scenario code input it must turn down and checks how each refusal is told: runScenario
// returns 2 and fills a report, a repeated registration throws std::logic_error, and
// readScenarioFile yields a false result with an error text. Parsing and running are separate
// steps, and the malformed lines here pass the first and fail in the second. The file tests share
// a fixture that gives each test its own folder and deletes it afterwards.
struct MalformedCase {
    const char* name;
    const char* line; // Follows "frames 1", so it is line 2.
    // Searched for directly after "n.scn:2: ", so it has to be the beginning of the message but
    // need not be all of it.
    const char* report;
};

class MalformedNumber : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedNumber, IsRefusedBeforeAnyFrameRuns) {
    RuntimeOptions o;
    o.echoLog = false;
    Runtime rt(o);
    std::string error;
    const auto script =
        parseScenarioText("n.scn", std::string("frames 1\n") + GetParam().line + "\n", error);
    // The parser accepts the line as text; a bad number must not make it fail here, since the
    // refusal is expected from runScenario.
    ASSERT_TRUE(script) << error;
    std::string report;
    EXPECT_EQ(runScenario(rt, *script, 1.0 / 60.0, report), 2) << report;
    EXPECT_NE(report.find(std::string("n.scn:2: ") + GetParam().report), std::string::npos)
        << report;
    EXPECT_EQ(rt.time().frameCount(), 0u);
}

// Some values sit just past a limit: a day has 86400 seconds, so 86401 is one too many. The
// closing lambda turns each case's name into part of the test's name, so names must be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Lines, MalformedNumber,
    testing::Values(MalformedCase{"WaitHuge", "wait 1e300", "wait: wait needs seconds"},
                    MalformedCase{"WaitInfinite", "wait inf", "wait: wait needs seconds"},
                    MalformedCase{"WaitNan", "wait nan", "wait: wait needs seconds"},
                    MalformedCase{"WaitNegative", "wait -1", "wait: wait needs seconds"},
                    MalformedCase{"WaitPastADay", "wait 86401", "wait: wait needs seconds"},
                    MalformedCase{"WithinNan", "until expect quit within nan", "within needs"},
                    MalformedCase{"WithinInfinite", "until expect quit within inf", "within needs"},
                    MalformedCase{"WithinHuge", "until expect quit within 1e300", "within needs"},
                    MalformedCase{"WithinZero", "until expect quit within 0", "within needs"},
                    MalformedCase{"FramesFraction", "frames 1.5", "frames: frames needs"},
                    MalformedCase{"FramesTooMany", "frames 99999999999", "frames: frames needs"},
                    MalformedCase{"DtNan", "dt nan", "dt: dt needs"},
                    MalformedCase{"DtZero", "dt 0", "dt: dt needs"},
                    MalformedCase{"LevelWord", "level one", "level: level needs"},
                    MalformedCase{"ScreenHuge", "screen 99999999 10", "screen: screen needs"},
                    MalformedCase{"LoadingNan", "loading hold nan", "loading: loading hold P"},
                    MalformedCase{"PrefNumberTooLarge", "pref key 1e99", "pref: needs an integer"},
                    MalformedCase{"ExpectPrefWord", "expect pref key many",
                                  "expect pref: needs an integer"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MalformedValue, NonFiniteFloatsAreNotValues) {
    RuntimeOptions o;
    o.echoLog = false;
    Runtime rt(o);
    // In the last line the 1 is finite and only the part after it is not, so that part must be
    // checked too. One runtime serves all four lines.
    for (const char* line : {"expect timescale nan", "expect timescale inf",
                             "expect timescale 1e300", "expect timescale 1 ~inf"}) {
        std::string error;
        const auto script = parseScenarioText("v.scn", line, error);
        ASSERT_TRUE(script) << error;
        std::string report;
        EXPECT_EQ(runScenario(rt, *script, 1.0 / 60.0, report), 2) << line << "\n" << report;
    }
}

TEST(ScenarioExtensionsTable, ASecondCommandOrExpectationOfAWordIsRefusedNamingBoth) {
    ScenarioExtensions extensions;
    // Must stay directly above the two registrations: the command is on the next line and the
    // expectation one below it, hence the + 1 for the expectation in the expected text.
    const auto firstLine = __LINE__ + 1;
    extensions.addCommand("twice", {1, 1, [](ScenarioContext&, auto) { return StepResult{}; }});
    // The same word may name both a command and an expectation; this call stands outside the try
    // block and must not throw.
    extensions.addExpectation("twice", {0, 0, [](ScenarioContext&, auto) { return Check{}; }});
    for (const bool command : {true, false}) {
        SCOPED_TRACE(command ? "command" : "expectation");
        // Counts down to the addCommand call in the try block; the addExpectation call is two
        // lines further. Inserting or removing a line between here and those calls breaks the
        // expected message.
        const auto secondLine = __LINE__ + 3;
        try {
            if (command) {
                // Different argument counts and an empty handler make an overwrite visible in the
                // checks after the loop.
                extensions.addCommand("twice", {2, 3, {}});
            } else {
                extensions.addExpectation("twice", {2, 3, {}});
            }
            // Reached only when nothing was thrown. It records the failure and lets the loop go on
            // to the other kind.
            ADD_FAILURE() << "the second registration was accepted";
        } catch (const std::logic_error& e) {
            const std::string here = __FILE__;
            const std::string kind = command ? "command" : "expectation";
            EXPECT_EQ(std::string(e.what()),
                      "the scenario " + kind + " \"twice\" is registered twice: at " + here + ":" +
                          std::to_string(firstLine + (command ? 0 : 1)) + " and at " + here + ":" +
                          std::to_string(secondLine + (command ? 0 : 2)) +
                          "; the second is refused");
        }
    }
    // The first registrations stand.
    EXPECT_EQ(extensions.command("twice")->minArgs, 1u);
    EXPECT_TRUE(extensions.command("twice")->run);
    EXPECT_EQ(extensions.expectation("twice")->maxArgs, 0u);
}

class ScenarioFile : public testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests running at the same time out of each other's
        // folders.
        dir = std::filesystem::temp_directory_path() /
              ("canopy-scn-" + std::to_string(::getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path dir;
};

TEST_F(ScenarioFile, ReadsARegularFile) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read.
    std::ofstream(dir / "a.scn") << "frames 1\n";
    std::string error;
    EXPECT_EQ(readScenarioFile(dir / "a.scn", error), "frames 1\n") << error;
}

TEST_F(ScenarioFile, RefusesAnythingButARegularFile) {
    // Nothing ever writes to this pipe, so a reader that simply opened it and waited would hang
    // the test. /dev/zero is the opposite case: it never reaches an end.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    const struct {
        std::filesystem::path path;
        const char* message;
    } cases[] = {{dir, "is not a regular file (a folder)"},
                 {"/dev/zero", "is not a regular file"},
                 {dir / "pipe", "is not a regular file"},
                 {dir / "missing.scn", "cannot read scenario"}};
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(readScenarioFile(c.path, error)) << c.path;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.path << ": " << error;
        // The message must also name the path, whichever reason it gives.
        EXPECT_NE(error.find(c.path.string()), std::string::npos) << error;
    }
}

TEST_F(ScenarioFile, RefusesAFileLargerThanTheCap) {
    const std::filesystem::path big = dir / "big.scn";
    {
        // The inner block closes the stream, so its nine bytes are in the file before the size is
        // changed.
        std::ofstream out(big);
        out << "frames 1\n";
    }
    // Growing the file fills the rest with zero bytes. That is no usable scenario, but only
    // reading is tested here, not parsing.
    std::filesystem::resize_file(big, kMaxScenarioFileBytes);
    std::string error;
    EXPECT_TRUE(readScenarioFile(big, error)) << error; // Exactly the cap still reads.
    std::filesystem::resize_file(big, kMaxScenarioFileBytes + 1);
    EXPECT_FALSE(readScenarioFile(big, error));
    // The size is spelled out in this text while the resizing uses the constant, so a changed cap
    // needs a look here too.
    EXPECT_NE(error.find("is larger than 16 MiB"), std::string::npos) << error;
}

} // namespace
} // namespace canopy

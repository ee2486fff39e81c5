// The bot's command line: `--autoplay [--levels A-B] [--record FILE]` and `--replay FILE`,
// what they are read as and what is refused beside them; and the executable, which until the
// walkthrough is in says in one line that the bot cannot play yet.

#include "app/CommandLine.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/wait.h>

namespace canopy {
namespace {

using autoplay::LevelSpan;

// Each text is read twice, through the whole command line and by parseLevelSpan alone, and both
// must agree with the table. A range or number outside 1 to 10, a reversed range, a sign, a blank
// or anything left over is refused outright, never clamped: "3-11" gives nothing, not 3 to 10.
TEST(BotCommandLine, LevelsAreARangeOrOneLevelFromOneToTen) {
    const struct {
        const char* text;
        // A lone number gives a span with equal ends, so "4" is {4, 4}, the same form as "5-5"
        // gives; nullopt marks a text that must be refused.
        std::optional<LevelSpan> span;
    } cases[] = {
        {"1-10", LevelSpan{1, 10}}, {"3-7", LevelSpan{3, 7}},      {"4", LevelSpan{4, 4}},
        {"10", LevelSpan{10, 10}},  {"5-5", LevelSpan{5, 5}},      {"0", std::nullopt},
        {"11", std::nullopt},       {"0-3", std::nullopt},         {"3-11", std::nullopt},
        {"7-3", std::nullopt},      {"-3", std::nullopt},          {"3-", std::nullopt},
        {"", std::nullopt},         {"1-2-3", std::nullopt},       {" 3", std::nullopt},
        {"3 ", std::nullopt},       {"+3", std::nullopt},          {"1--2", std::nullopt},
        {"x", std::nullopt},        {"99999999999", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        const CommandLineResult parsed = parseCommandLine({"--autoplay", "--levels", c.text});
        EXPECT_EQ(parsed.options.has_value(), c.span.has_value()) << parsed.error;
        if (parsed.options) {
            // Both sides are optionals, so a text taken against the table fails here as a mismatch
            // and no empty span is read.
            EXPECT_EQ(parsed.options->levels, c.span);
        } else {
            // The message has to name the option, so that whoever typed a long line can tell which
            // part was refused.
            EXPECT_NE(parsed.error.find("--levels"), std::string::npos) << parsed.error;
        }
        EXPECT_EQ(autoplay::parseLevelSpan(c.text), c.span);
    }
}

// The rows fall into three kinds: lines that are taken, options that clash or lack the one they
// depend on, and options whose value is missing. An empty file name counts as missing, so
// `--record ""` gets the same error as a bare `--record`.
TEST(BotCommandLine, TheBotsOptionsAndWhatIsRefusedBesideThem) {
    const struct {
        std::vector<std::string> args;
        const char* error; // Empty: taken.
    } cases[] = {
        {{"--headless", "--autoplay"}, ""},
        {{"--autoplay", "--levels", "2-4", "--record", "run.rec", "--seed", "3"}, ""},
        {{"--replay", "run.rec", "--data-dir", "/tmp"}, ""},
        {{"--levels", "2"}, "--levels needs --autoplay"},
        {{"--record", "run.rec"}, "--record needs --autoplay"},
        {{"--replay", "a.rec", "--levels", "2"}, "--levels needs --autoplay"},
        {{"--autoplay", "--replay", "a.rec"}, "--autoplay and --replay cannot be used together"},
        {{"--autoplay", "--scenario", "a.scn"}, "--scenario cannot be used with --autoplay"},
        {{"--autoplay", "--frames", "10"}, "--frames cannot be used with --autoplay"},
        {{"--replay", "a.rec", "--scenario", "a.scn"}, "--scenario cannot be used with --replay"},
        {{"--frames", "0", "--replay", "a.rec"}, "--frames cannot be used with --replay"},
        {{"--autoplay", "--record"}, "--record needs a file"},
        {{"--autoplay", "--record", ""}, "--record needs a file"},
        {{"--replay"}, "--replay needs a file"},
        {{"--autoplay", "--levels"}, "--levels needs A-B"},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) {
            shown += a + " ";
        }
        SCOPED_TRACE(shown);
        const CommandLineResult parsed = parseCommandLine(c.args);
        EXPECT_EQ(parsed.options.has_value(), *c.error == '\0') << parsed.error;
        // With a start position of 0, rfind can match only at the very beginning, so the expected
        // text is a prefix and the message may go on after it. An empty expectation matches every
        // message; for the taken rows the check above is the one that decides.
        EXPECT_EQ(parsed.error.rfind(c.error, 0), 0u) << parsed.error;
    }
    const CommandLine cl =
        *parseCommandLine({"--autoplay", "--levels", "2-4", "--record", "run.rec"}).options;
    EXPECT_TRUE(cl.autoplay);
    EXPECT_EQ(cl.levels, (LevelSpan{2, 4}));
    EXPECT_EQ(cl.record, std::filesystem::path("run.rec"));
    EXPECT_FALSE(cl.replay);
}

// The status stays -1 when the command could not be started or did not exit by itself, which no
// expected exit code equals.
struct Outcome {
    int status = -1;
    std::string output;
};

// The line goes through the shell, which splits args at spaces and, by 2>&1, joins the error
// stream to the output, so messages are caught whichever stream they are written to.
Outcome run(const std::string& args) {
    const std::string command = std::string(CANOPY_EXECUTABLE) + " --headless " + args + " 2>&1";
    Outcome r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return r;
    }
    char buffer[4096];
    // A line longer than the buffer arrives in pieces that are joined again here. Reading to the
    // end before pclose also keeps the child from blocking on a full pipe.
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        r.output += buffer;
    }
    const int raw = pclose(pipe);
    // pclose answers a wait status, not the exit code itself, so the code has to be taken out of
    // it before it can be compared with 2.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

TEST(BotCommandLine, TheExecutableRefusesBadLinesAndUnreadableRecordings) {
    // The first path does not exist; the second opens but reads as empty. Both must end in a
    // message about the recording.
    for (const char* args : {"--replay /nonexistent/x.rec", "--replay /dev/null"}) {
        SCOPED_TRACE(args);
        const Outcome r = run(args);
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_NE(r.output.find("recording"), std::string::npos) << r.output;
    }
    // These share exit code 2 with the recordings above and are told apart by the usage text. No
    // x.rec is made here, yet usage is expected: the clash of options must be reported ahead of
    // any trouble with the file.
    for (const char* args : {"--autoplay --levels 0", "--autoplay --levels 4-2",
                             "--autoplay --frames 5", "--replay x.rec --scenario y.scn"}) {
        SCOPED_TRACE(args);
        const Outcome r = run(args);
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_NE(r.output.find("usage: canopy"), std::string::npos) << r.output;
    }
}

} // namespace
} // namespace canopy

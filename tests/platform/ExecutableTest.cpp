// The executable's exit statuses: 0 when all went well, 1 for a scenario whose expectation
// did not hold, 2 for a bad command line, scenario or scene file.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The status stays -1 unless the program ended normally, so a crash cannot pass for one of the
// statuses 0, 1 or 2.
struct ProcessRun {
    int status = -1;
    std::string output;
};

// Waits for the program to end and returns its standard output and standard error as one text. The
// arguments are split by the shell, so paths in them must be free of spaces.
ProcessRun runCanopy(const std::string& arguments) {
    const std::string command = std::string(CANOPY_EXECUTABLE) + " --asset-dir " +
                                CANOPY_TEST_DATA_DIR + " " + arguments + " 2>&1";
    ProcessRun run;
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 4096> buffer{};
    // A line longer than the buffer arrives in pieces, which appending joins again.
    while (std::fgets(buffer.data(), buffer.size(), pipe)) {
        run.output += buffer.data();
    }
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

class Executable : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep test programs running at the same time out of
        // each other's folders.
        dir = std::filesystem::temp_directory_path() /
              ("canopy-exe-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Writes the scenario and returns the arguments that run it. The file name is fixed, so a
    // second call replaces the first text; each result must be used before the next call.
    std::string scenario(const std::string& text) {
        const auto file = dir / "test.scn";
        // The temporary stream is closed at the end of this statement, so the program started
        // later reads the whole text.
        std::ofstream(file) << text;
        return "--headless --data-dir " + dir.string() + " --scenario " + file.string();
    }

    std::filesystem::path dir;
};

TEST_F(Executable, HeadlessFramesExitZero) {
    const ProcessRun run =
        runCanopy("--headless --frames 10 --scene plain --data-dir " + dir.string());
    EXPECT_EQ(run.status, 0) << run.output;
}

TEST_F(Executable, BadCommandLinePrintsUsageAndExitsTwo) {
    for (const char* args : {"--frames", "--frames -3", "--dt 0", "--screen 12", "--wat"}) {
        const ProcessRun run = runCanopy(args);
        EXPECT_EQ(run.status, 2) << args;
        EXPECT_NE(run.output.find("usage: canopy"), std::string::npos) << args;
    }
}

TEST_F(Executable, ScenarioOutcomes) {
    // The scene is loaded as "plain" and expected as "PLAIN", so this also requires scene names to
    // match whatever their case.
    const ProcessRun held = runCanopy(scenario(
        "load plain\nexpect active Title\nexpect inactive Title/Hint\nexpect scene PLAIN\n"));
    EXPECT_EQ(held.status, 0) << held.output;

    const ProcessRun failed =
        runCanopy(scenario("load plain\n# a comment\nexpect inactive Title\n"));
    EXPECT_EQ(failed.status, 1) << failed.output;
    EXPECT_NE(failed.output.find("test.scn:3"), std::string::npos) << failed.output;
    EXPECT_NE(failed.output.find("expect inactive Title"), std::string::npos) << failed.output;

    // An unknown kind of expectation is a fault in the file and not a failed expectation, so the
    // status is 2 instead of 1.
    const ProcessRun malformed = runCanopy(scenario("load plain\nexpect sideways Title\n"));
    EXPECT_EQ(malformed.status, 2) << malformed.output;
    EXPECT_NE(malformed.output.find("test.scn:2"), std::string::npos) << malformed.output;
}

TEST_F(Executable, BrokenSceneFileExitsTwoNamingFileObjectAndField) {
    const ProcessRun run =
        runCanopy("--headless --frames 5 --scene broken --data-dir " + dir.string());
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("scenes/broken.json"), std::string::npos) << run.output;
    // The place reads as the object's path, a colon, then the component and its field, enough to
    // find the entry in the file.
    EXPECT_NE(run.output.find("Canvas/Panel:Text.txet"), std::string::npos) << run.output;
}

TEST_F(Executable, ScenarioThatIsNoRegularFileExitsTwo) {
    // A folder once printed "every expectation held"; /dev/zero was read without end.
    for (const std::string& path : {dir.string(), std::string("/dev/zero")}) {
        // Both paths exist and neither is a regular file, so a check for existence alone would let
        // them through.
        const ProcessRun run =
            runCanopy("--headless --data-dir " + dir.string() + " --scenario " + path);
        EXPECT_EQ(run.status, 2) << path << run.output;
        EXPECT_NE(run.output.find("is not a regular file"), std::string::npos) << run.output;
    }
}

} // namespace

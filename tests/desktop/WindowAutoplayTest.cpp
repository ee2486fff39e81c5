// The bot in a window: `canopy --autoplay` with a display opens the window and plays there
// through the same input source and pointer relay as headless, at the same fixed frame time,
// so its recording replays headless to the same table, and the same run headless prints it
// too. A replay runs in a window as well.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace canopy {
namespace {

namespace fs = std::filesystem;

struct Finished {
    int status = -1;
    std::string out; // The table.
    std::string err;
};

class WindowAutoplay : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("canopy-window-bot-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    Finished canopy(const std::string& args) {
        const fs::path err = dir / "err.txt";
        const std::string command =
            std::string(CANOPY_EXECUTABLE) + " " + args + " 2>" + err.string();
        Finished run;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (pipe == nullptr) {
            return run;
        }
        std::array<char, 512> buffer{};
        while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
            run.out += buffer.data();
        }
        const int raw = ::pclose(pipe);
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        std::ifstream in(err);
        std::stringstream text;
        text << in.rdbuf();
        run.err = text.str();
        return run;
    }

    fs::path dir;
};

TEST_F(WindowAutoplay, TheBotPlaysInTheWindowAndItsRecordingReplaysHeadless) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
    const std::string recording = (dir / "window.rec").string();
    const Finished window = canopy("--seed 5 --autoplay --levels 1 --record " + recording);
    ASSERT_EQ(window.status, 0) << window.out << window.err;
    EXPECT_NE(window.err.find("canopy: the bot plays in a window of 1280x720"), std::string::npos)
        << window.err;
    EXPECT_NE(window.out.find("1      completed"), std::string::npos) << window.out;

    const Finished replay = canopy("--headless --replay " + recording);
    EXPECT_EQ(replay.status, 0) << replay.err;
    EXPECT_EQ(replay.out, window.out) << "the window's inputs replay headless to its table";
    const Finished headless = canopy("--headless --seed 5 --autoplay --levels 1");
    EXPECT_EQ(headless.status, 0) << headless.err;
    EXPECT_EQ(headless.out, window.out) << "the same run headless plays the same";
    EXPECT_EQ(headless.err.find("in a window"), std::string::npos);
}

TEST_F(WindowAutoplay, AReplayPlaysInTheWindowToo) {
    const std::string recording = (dir / "headless.rec").string();
    const Finished bot = canopy("--headless --autoplay --levels 1 --record " + recording);
    ASSERT_EQ(bot.status, 0) << bot.err;
    const Finished window = canopy("--window --replay " + recording);
    EXPECT_EQ(window.status, 0) << window.err;
    EXPECT_NE(window.err.find("in a window"), std::string::npos) << window.err;
    EXPECT_EQ(window.out, bot.out);
}

} // namespace
} // namespace canopy

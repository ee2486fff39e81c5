// The log's lines are what tests and players' bug reports rely on: the exact text in memory,
// "[level] text" on standard error and in the file, each line in the file as soon as it is
// logged.

#include "platform/log/Log.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace canopy {
namespace {

namespace fs = std::filesystem;

class LogFileTest : public testing::Test {
protected:
    LogFileTest() {
        std::string pattern = (fs::temp_directory_path() / "canopy-log-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "cannot create a temporary directory";
        }
        dir = pattern;
    }
    ~LogFileTest() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    static std::string read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path dir;
};

TEST_F(LogFileTest, EachLineIsInTheFileAsSoonAsItIsLogged) {
    const fs::path file = dir / "logs" / "canopy.log";
    Log log;
    log.setEcho(false);
    log.openFile(file);

    log.info("Level one started");
    EXPECT_EQ(read(file), "[info] Level one started\n");
    log.error("  spaced [text]  ");
    EXPECT_EQ(read(file), "[info] Level one started\n[error]   spaced [text]  \n");

    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Info);
    EXPECT_EQ(log.lines()[1].level, LogLevel::Error);
    EXPECT_EQ(log.lines()[1].text, "  spaced [text]  ");
}

TEST_F(LogFileTest, ANewRunAppendsToTheFile) {
    const fs::path file = dir / "canopy.log";
    {
        Log first;
        first.setEcho(false);
        first.openFile(file);
        first.info("first run");
    }
    Log second;
    second.setEcho(false);
    second.openFile(file);
    second.info("second run");
    EXPECT_EQ(read(file), "[info] first run\n[info] second run\n");
}

// An afternoon of a line a frame must not fill a phone: the file stays under its size, the
// lines before it are kept once as the previous file, and nothing older.
TEST_F(LogFileTest, TheFileStaysUnderItsSizeWithOnePreviousFileKept) {
    const fs::path file = dir / "canopy.log";
    const fs::path previous = dir / "canopy.log.1";
    const std::string line(99, 'x'); // 107 bytes with "[info] " and the newline
    const int perFile = static_cast<int>(Log::kMaxFileBytes / 107);
    {
        Log log;
        log.setEcho(false);
        log.openFile(file);
        for (int i = 0; i < 3 * perFile; ++i) {
            log.info(line);
            ASSERT_LE(fs::file_size(file), Log::kMaxFileBytes) << "after line " << i;
        }
        log.info("last words");
    }
    EXPECT_LE(fs::file_size(previous), Log::kMaxFileBytes);
    EXPECT_GT(fs::file_size(previous), Log::kMaxFileBytes - 2 * 107);
    const std::string current = read(file);
    EXPECT_EQ(current.substr(current.size() - 18), "[info] last words\n");
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir)) {
        ++files;
    }
    EXPECT_EQ(files, 2u) << "only the file and one previous file";

    // A new run that finds a full file starts a new one at its first line.
    fs::resize_file(file, Log::kMaxFileBytes);
    Log next;
    next.setEcho(false);
    next.openFile(file);
    next.info("next run");
    EXPECT_EQ(read(file), "[info] next run\n");
    EXPECT_EQ(fs::file_size(previous), Log::kMaxFileBytes);
}

TEST_F(LogFileTest, AnUnwritableFileIsOneErrorLineAndTheLogGoesOn) {
    std::ofstream(dir / "not-a-folder") << "x";
    Log log;
    log.setEcho(false);
    log.openFile(dir / "not-a-folder" / "canopy.log");
    log.info("still here");

    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.lines()[0].text.find("not-a-folder"), std::string::npos);
    EXPECT_EQ(log.lines()[1].text, "still here");
}

TEST(LogTest, EchoDecidesOnlyWhatReachesStandardError) {
    struct Case {
        bool echo;
        std::string expectedStderr;
    };
    for (const Case& c : {Case{true, "[info] hello\n[error] went wrong\n"}, Case{false, ""}}) {
        Log log;
        log.setEcho(c.echo);
        testing::internal::CaptureStderr();
        log.info("hello");
        log.error("went wrong");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.expectedStderr) << "echo " << c.echo;
        EXPECT_TRUE(log.contains("wrong"));
        EXPECT_FALSE(log.contains("[error]")) << "lines keep the text without its level";
    }
}

} // namespace
} // namespace canopy

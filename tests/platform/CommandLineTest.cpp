// Command lines a careless player or a script may give: each bad one is refused (usage, exit
// status 2) before the game starts, rather than taken and run on without saving.

#include "app/CommandLine.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace canopy {
namespace {

namespace fs = std::filesystem;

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

INSTANTIATE_TEST_SUITE_P(Screens, CommandLineCase,
                         testing::Values(Arguments{{"--screen", "1280x720"}, true},
                                         Arguments{{"--screen", "16384x16384"}, true},
                                         Arguments{{"--screen", "1x1"}, true},
                                         Arguments{{"--screen", "16385x720"}, false},
                                         Arguments{{"--screen", "1280x16385"}, false},
                                         Arguments{{"--screen", "99999999x99999999"}, false},
                                         Arguments{{"--screen", "99999999999x720"}, false},
                                         Arguments{{"--screen", "0x720"}, false},
                                         Arguments{{"--screen", "-5x720"}, false},
                                         Arguments{{"--screen", "1280x"}, false},
                                         Arguments{{"--screen", "x"}, false}));

class DataDir : public testing::Test {
protected:
    DataDir() {
        std::string pattern = (fs::temp_directory_path() / "canopy-cl-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "cannot create a temporary directory";
        }
        dir = pattern;
        std::ofstream(dir / "file") << "not a folder";
    }
    ~DataDir() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

TEST_F(DataDir, AFolderOrOneThatCanBeMadeIsTaken) {
    EXPECT_EQ(prepareDataDir(dir), "");
    EXPECT_EQ(prepareDataDir(dir / "new" / "deeper"), "");
    EXPECT_TRUE(fs::is_directory(dir / "new" / "deeper"));
}

TEST_F(DataDir, AFileOrAPathThroughAFileIsRefused) {
    for (const fs::path& bad : {dir / "file", dir / "file" / "below", fs::path("/dev/null")}) {
        const std::string problem = prepareDataDir(bad);
        EXPECT_NE(problem.find(bad.string()), std::string::npos) << bad << ": " << problem;
    }
}

TEST_F(DataDir, TheExecutableRefusesItWithUsageAndStatusTwo) {
    for (const std::string& args : {"--data-dir " + (dir / "file").string(),
                                    "--data-dir " + (dir / "file" / "below").string(),
                                    std::string("--screen 99999999x99999999")}) {
        const std::string command =
            std::string(CANOPY_EXECUTABLE) + " --headless --frames 1 " + args + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, pipe)) {
            output += buffer;
        }
        const int raw = pclose(pipe);
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 2) << args << "\n" << output;
        EXPECT_NE(output.find("usage: canopy"), std::string::npos) << args << "\n" << output;
    }
}

} // namespace
} // namespace canopy

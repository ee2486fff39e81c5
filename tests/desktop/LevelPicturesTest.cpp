// Each level two seconds into play, as the window draws it at 1280 x 720, shows the island:
// terrain and plants of many colours, not a few flat surfaces. With each colour channel
// rounded to 16 levels, the most common colour covers at most 15% of the picture and at
// least 60 colours cover 0.1% of it each (a flat ground under a pale sky read 47.5% and 32).

#include "app/desktop/PngFile.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace canopy {
namespace {

namespace fs = std::filesystem;

struct ColourCounts {
    double mostCommonShare = 0;
    int coloursOverATenthPercent = 0;
};

ColourCounts countColours(const RgbaImage& image) {
    std::map<int, int> counts;
    for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
        const int key = (image.pixels[i] >> 4) << 8 | (image.pixels[i + 1] >> 4) << 4 |
                        (image.pixels[i + 2] >> 4);
        ++counts[key];
    }
    const double total = static_cast<double>(image.width) * image.height;
    ColourCounts c;
    for (const auto& [colour, n] : counts) {
        c.mostCommonShare = std::max(c.mostCommonShare, n / total);
        c.coloursOverATenthPercent += n >= total * 0.001;
    }
    return c;
}

class LevelPictures : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("canopy-levels-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    RgbaImage levelInPlay() {
        const fs::path scenario = dir / "level.scn";
        std::ofstream(scenario) << "screen 1280 720\nlevel " << GetParam() - 1
                                << "\npress GameManager/Objective/Start\nwait 2\n"
                                   "screenshot level.png\n";
        const std::string command = std::string(CANOPY_EXECUTABLE) + " --window --asset-dir " +
                                    CANOPY_GAME_ASSET_DIR + " --scenario " + scenario.string() +
                                    " > " + (dir / "out.txt").string() + " 2>&1";
        const int raw = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << "the scenario ran";
        return readPng(dir / "level.png");
    }

    fs::path dir;
};

TEST_P(LevelPictures, TheIslandShowsInManyColours) {
    const RgbaImage picture = levelInPlay();
    ASSERT_EQ(picture.width, 1280);
    ASSERT_EQ(picture.height, 720);
    const ColourCounts counts = countColours(picture);
    EXPECT_LE(counts.mostCommonShare, 0.15);
    EXPECT_GE(counts.coloursOverATenthPercent, 60);
    std::printf("level %d: most common colour %.1f%%, %d colours over 0.1%%\n", GetParam(),
                counts.mostCommonShare * 100, counts.coloursOverATenthPercent);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelPictures, ::testing::Range(1, 11));

} // namespace
} // namespace canopy

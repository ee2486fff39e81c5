#pragma once
// The executable's command line. A bad command line prints usage and exits with status 2.

#include "app/autoplay/LevelSpan.hpp"
#include "platform/system/Application.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace canopy {

/// The largest screen side a window or a phone can have, in pixels.
constexpr int kMaxScreenSide = 16384;

struct CommandLine {
    bool headless = false;
    bool window = false; // A scenario in a window, even where no display is announced.
    std::optional<long long> frames;
    std::optional<std::string> scene;
    std::uint64_t seed = 0;
    std::optional<std::filesystem::path> dataDir;
    std::filesystem::path assetDir;
    double dt = 1.0 / 60.0;
    std::optional<std::filesystem::path> scenario;
    std::optional<std::filesystem::path> screenshot;
    int screenWidth = 1280;
    int screenHeight = 720;
    /// The screen's margins a notch or rounded corners take (`--safe-area L,T,R,B`).
    ScreenInsets safeArea;
    bool help = false;
    // The bot: `--autoplay [--levels A-B] [--record FILE]`, or `--replay FILE`.
    bool autoplay = false;
    std::optional<autoplay::LevelSpan> levels;
    std::optional<std::filesystem::path> record;
    std::optional<std::filesystem::path> replay;
};

struct CommandLineResult {
    std::optional<CommandLine> options; // Empty when the command line is bad.
    std::string error;
};

CommandLineResult parseCommandLine(const std::vector<std::string>& args);
const char* usageText();
/// Makes the data folder a command line named (with its parents); what is wrong when it is
/// not a folder and cannot become one (a file, a path through a file), else empty.
std::string prepareDataDir(const std::filesystem::path& dir);
/// The XDG data directory for Canopy ($XDG_DATA_HOME/canopy or ~/.local/share/canopy).
std::filesystem::path defaultDataDir();

} // namespace canopy

#pragma once
// The executable's command line. A bad command line prints usage and exits with status 2.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace canopy {

/// Levels `first` to `last` (1 to 10) of an autoplay run.
struct LevelRange {
    int first = 1;
    int last = 10;
    bool operator==(const LevelRange&) const = default;
};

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
    bool help = false;
    bool autoplay = false;                       // The bot plays the game from the splash.
    std::optional<LevelRange> levels;            // With --autoplay: only these levels.
    std::optional<std::filesystem::path> record; // With --autoplay: the inputs, frame by frame.
    std::optional<std::filesystem::path> replay; // Plays a recording back without the bot.
};

struct CommandLineResult {
    std::optional<CommandLine> options; // Empty when the command line is bad.
    std::string error;
};

CommandLineResult parseCommandLine(const std::vector<std::string>& args);
/// "A-B" (1 <= A <= B <= 10) or a single level "N"; empty when it is neither.
std::optional<LevelRange> parseLevelRange(const std::string& text);
const char* usageText();
/// The XDG data directory for Canopy ($XDG_DATA_HOME/canopy or ~/.local/share/canopy).
std::filesystem::path defaultDataDir();

} // namespace canopy

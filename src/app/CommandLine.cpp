/*
 * Turns the program's arguments into a `CommandLine`, or into one sentence saying what is wrong
 * with them, and works out and prepares the data folder. Two tables drive the parsing: switches,
 * and options whose reader function checks the next argument and stores it. Rules that involve
 * several options wait until every argument has been read, so the order of the options does not
 * matter to them. The first problem ends the parse and no command line is returned, so a
 * half-filled one does not reach the caller.
 */
#include "app/CommandLine.hpp"

#include "platform/compat/Portability.hpp"

#include <charconv>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace canopy {

namespace {

// Succeeds only when the number takes up the whole text: for "12x" the parse stops at the x, `ptr`
// is not `end`, and the text is refused.
template <class T> bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    const auto result = fromChars(text.data(), end, out);
    return result.ec == std::errc() && result.ptr == end;
}

// Splits at the first x, so "1280x720x2" leaves "720x2" as the height, which is not a number.
// `width` may already be written when the height turns out bad; callers must drop the result on
// false.
bool parseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    return x != std::string::npos && parseNumber(text.substr(0, x), width) &&
           parseNumber(text.substr(x + 1), height) && width > 0 && height > 0 &&
           width <= kMaxScreenSide && height <= kMaxScreenSide;
}

/// An option without a value: the switch it turns on.
struct Flag {
    std::string_view name;
    // A pointer to member, so one loop can set whichever switch matched on the `CommandLine` at
    // hand.
    bool CommandLine::*field;
};

constexpr Flag kFlags[] = {{"--headless", &CommandLine::headless},
                           {"--window", &CommandLine::window},
                           {"--help", &CommandLine::help},
                           {"-h", &CommandLine::help},
                           {"--autoplay", &CommandLine::autoplay}};

/// An option followed by its value: `read` takes the value into the command line, false
/// when it does not fit; then the option "needs" `need`.
struct Valued {
    std::string_view name;
    bool (*read)(const std::string& value, CommandLine& cl);
    // Completes the message "<option> needs ...". It is a `std::string` rather than a view because
    // the text for `--screen` is put together at run time and has to be owned.
    std::string need;
};

// Each field gives its own instantiation, a plain function that fits `Valued::read`. An empty
// value is refused, so `--data-dir ""` is an error and not an empty path.
template <auto Field> bool readText(const std::string& value, CommandLine& cl) {
    if (value.empty()) {
        return false;
    }
    cl.*Field = value;
    return true;
}

// Parses into a local first, so `cl.frames` is set only by an accepted count. Zero is accepted.
bool readFrames(const std::string& value, CommandLine& cl) {
    long long n = 0;
    if (!parseNumber(value, n) || n < 0) {
        return false;
    }
    cl.frames = n;
    return true;
}

bool readSeed(const std::string& value, CommandLine& cl) {
    return parseNumber(value, cl.seed);
}

// The lower bound matters beyond this check: a bot run divides by the frame time to get its frame
// limit. A NaN is refused too, since it fails both comparisons.
bool readFrameTime(const std::string& value, CommandLine& cl) {
    return parseNumber(value, cl.dt) && cl.dt > 0 && cl.dt <= 1.0;
}

bool readScreen(const std::string& value, CommandLine& cl) {
    return parseSize(value, cl.screenWidth, cl.screenHeight);
}

/// Four whole numbers of pixels, left, top, right and bottom, that leave room on the screen.
bool readSafeArea(const std::string& value, CommandLine& cl) {
    float sides[4] = {};
    std::size_t from = 0;
    for (int i = 0; i < 4; ++i) {
        // The last side takes everything that is left, so a fifth number is refused: in
        // "0,44,0,34,5" the fourth piece is "34,5". With fewer than three commas the search
        // returns `npos`, which is tested before the piece is cut out.
        const std::size_t comma = i < 3 ? value.find(',', from) : value.size();
        int pixels = 0;
        if (comma == std::string::npos || !parseNumber(value.substr(from, comma - from), pixels) ||
            pixels < 0 || pixels > kMaxScreenSide) {
            return false;
        }
        sides[i] = static_cast<float>(pixels);
        from = comma + 1;
    }
    // Whether the insets leave room is not decided here, because a later `--screen` may still
    // change the size; `parseCommandLine` checks it at the end.
    cl.safeArea = {.left = sides[0], .top = sides[1], .right = sides[2], .bottom = sides[3]};
    return true;
}

bool readLevels(const std::string& value, CommandLine& cl) {
    cl.levels = autoplay::parseLevelSpan(value);
    return cl.levels.has_value();
}

// Built on the first call and kept for the rest of the program. To add an option, add a row here,
// and its line in `usageText`, which is written by hand.
const std::vector<Valued>& valuedOptions() {
    static const std::vector<Valued> options = {
        {"--frames", readFrames, "a whole number of frames"},
        {"--scene", readText<&CommandLine::scene>, "a scene name"},
        {"--seed", readSeed, "a whole number"},
        {"--data-dir", readText<&CommandLine::dataDir>, "a folder"},
        {"--asset-dir", readText<&CommandLine::assetDir>, "a folder"},
        {"--dt", readFrameTime, "a frame time in seconds, above 0 and at most 1"},
        {"--screen", readScreen,
         "a size such as 1280x720, at most " + std::to_string(kMaxScreenSide) + " a side"},
        {"--safe-area", readSafeArea, "L,T,R,B: the insets in whole pixels"},
        {"--scenario", readText<&CommandLine::scenario>, "a file"},
        {"--screenshot", readText<&CommandLine::screenshot>, "a file"},
        {"--levels", readLevels, "A-B with 1 <= A <= B <= 10, or one level"},
        {"--record", readText<&CommandLine::record>, "a file"},
        {"--replay", readText<&CommandLine::replay>, "a file"},
    };
    return options;
}

/// Reads the option at `args[i]` (and its value, moving `i` past it); what is wrong, or empty.
std::string readOption(const std::vector<std::string>& args, std::size_t& i, CommandLine& cl) {
    const std::string& a = args[i];
    for (const Flag& f : kFlags) {
        if (a == f.name) {
            cl.*f.field = true;
            return {};
        }
    }
    for (const Valued& o : valuedOptions()) {
        if (a == o.name) {
            // `i` moves only when a next argument exists, and that argument is the value whatever
            // it looks like: `--record --window` records to a file named "--window". `a` still
            // refers to the option after the move, so the message names the right one.
            const bool fits = i + 1 < args.size() && o.read(args[++i], cl);
            return fits ? std::string() : a + " needs " + o.need;
        }
    }
    return "unknown option " + a;
}

/// What the bot's options may not stand beside, or empty.
std::string botConflict(const CommandLine& cl) {
    // Tested first, so `--replay` with `--levels` is answered by "--levels needs --autoplay". A
    // replay takes its levels from the recording's header.
    if ((cl.levels || cl.record) && !cl.autoplay) {
        return std::string(cl.levels ? "--levels" : "--record") + " needs --autoplay";
    }
    if (cl.autoplay && cl.replay) {
        return "--autoplay and --replay cannot be used together";
    }
    // At most one of the two is set by now, so the messages below can name a single option.
    const char* bot = cl.autoplay ? "--autoplay" : cl.replay ? "--replay" : nullptr;
    if (bot && (cl.scenario || cl.frames)) {
        return std::string(cl.scenario ? "--scenario" : "--frames") + " cannot be used with " + bot;
    }
    // A recording names its screen but not its insets: the bot plays on the whole screen.
    if (bot && !(cl.safeArea == ScreenInsets{})) {
        return std::string("--safe-area cannot be used with ") + bot;
    }
    return {};
}

} // namespace

// The defaults and the level range are typed out in this text, so a change to either must be
// repeated here.
const char* usageText() {
    return "usage: canopy [--headless] [--frames N] [--scene NAME] [--seed N] [--data-dir DIR]\n"
           "              [--dt SECONDS] [--screen WxH] [--safe-area L,T,R,B]\n"
           "              [--asset-dir DIR]\n"
           "              [--scenario FILE] [--window] [--screenshot FILE]\n"
           "       canopy --autoplay [--levels A-B] [--record FILE] | --replay FILE\n"
           "\n"
           "  --headless         run the frame loop without a window, as fast as possible\n"
           "  --frames N         stop after N frames\n"
           "  --scene NAME       start in this scene instead of the first of the build list\n"
           "  --seed N           seed of the random numbers, for repeatable runs\n"
           "  --data-dir DIR     where the settings store and the log live\n"
           "  --dt SECONDS       fixed frame time of a headless run (default 1/60)\n"
           "  --screen WxH       screen size in pixels of a headless run (default 1280x720)\n"
           "  --safe-area L,T,R,B\n"
           "                     the screen's margins in pixels that a notch or rounded\n"
           "                     corners take: the interface and the controls keep within\n"
           "                     the rest\n"
           "  --asset-dir DIR    the folder of scenes, templates and configuration\n"
           "  --scenario FILE    run a scenario; exit 0 when every expectation held, 1 when\n"
           "                     one did not, 2 when the file is malformed; in a window where\n"
           "                     a display exists (its screenshot lines write pictures)\n"
           "  --window           run a scenario or the bot in a window (without a display:\n"
           "                     exit 3)\n"
           "  --screenshot FILE  render frames and write the last one as a PNG\n"
           "  --autoplay         the bot plays the game from the splash and prints its table;\n"
           "                     in a window where a display exists, else (or with\n"
           "                     --headless) headless\n"
           "  --levels A-B       with --autoplay, only levels A to B (1 to 10), or one level\n"
           "  --record FILE      with --autoplay, write what the bot held, frame by frame\n"
           "  --replay FILE      play a recording's inputs back with no bot, printing the same\n"
           "                     table (in a window as --autoplay is)\n";
}

CommandLineResult parseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
#ifdef CANOPY_ASSET_DIR
    cl.assetDir = CANOPY_ASSET_DIR;
#endif
    // The asset folder has three sources, each overriding the one before: the path built in, this
    // variable, then `--asset-dir`, read in the loop below. A variable that is set but empty
    // counts as unset.
    if (const char* env = std::getenv("CANOPY_ASSET_DIR"); env && *env) {
        cl.assetDir = env;
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        // `i` goes by reference: `readOption` leaves it on the value it used, and the loop's own
        // step then reaches the next option.
        if (std::string problem = readOption(args, i, cl); !problem.empty()) {
            return {std::nullopt, std::move(problem)};
        }
    }
    if (std::string conflict = botConflict(cl); !conflict.empty()) {
        return {std::nullopt, std::move(conflict)};
    }
    const ScreenInsets& in = cl.safeArea;
    // At least one pixel must remain each way. On a screen 1280 wide, 640 and 640 are refused,
    // while 640 and 639 pass.
    if (in.left + in.right >= static_cast<float>(cl.screenWidth) ||
        in.top + in.bottom >= static_cast<float>(cl.screenHeight)) {
        return {std::nullopt, "--safe-area leaves no room on the screen"};
    }
    return {cl, {}};
}

// Returns an empty string on success. The result of `create_directories` is ignored because it is
// also false for a folder that already exists; the error code and the `is_directory` test decide
// instead. If creating fails, the second test is skipped, so `ec` still holds the system's reason
// for the message.
std::string prepareDataDir(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!ec && std::filesystem::is_directory(dir, ec)) {
        return {};
    }
    return "--data-dir " + dir.string() + " is not a folder and cannot be made one" +
           (ec ? ": " + ec.message() : std::string());
}

// Only names the folder and does not create it. An empty variable is passed over like a missing
// one, which keeps the result from becoming a path relative to the working directory by accident.
// With HOME=/home/u and no XDG_DATA_HOME the answer is /home/u/.local/share/canopy.
std::filesystem::path defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "canopy";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "canopy";
    }
    return std::filesystem::current_path() / "canopy-data";
}

} // namespace canopy

/*
 * Turns per-frame input samples into lines of text and back, and plays a list of samples through
 * the input-source interface. Writing goes from the header to one line per frame, with names
 * passing through an escaper and fractional values through a number formatter. Reading mirrors
 * this: the header lines first, then each frame line split at whitespace into tokens, stopping at
 * the first bad line with its number. The two directions must change together, since the reader
 * refuses any key, token kind or raw character it does not know.
 */
#include "app/autoplay/Recording.hpp"

#include "platform/compat/Portability.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <istream>
#include <ostream>
#include <sstream>

namespace canopy::autoplay {

namespace {

constexpr const char* kMagic = "canopy recording 1";

// Characters a name may carry unescaped. Space would end a token, while '%', ':', '=' and ',' are
// part of the format's own syntax.
bool plain(unsigned char c) {
    return c > ' ' && c < 0x7f && c != '%' && c != ':' && c != '=' && c != ',';
}

std::string escaped(const std::string& name) {
    std::string out;
    // Taken as unsigned so that a byte above 0x7f prints as two hex digits: byte 0xC3 becomes
    // "%C3", not a sign-extended value.
    for (const unsigned char c : name) {
        if (plain(c)) {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

// Stricter than a plain decoder: a raw character that the writer would have escaped makes the
// whole name invalid.
std::optional<std::string> unescaped(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            if (!plain(static_cast<unsigned char>(text[i]))) {
                return std::nullopt;
            }
            out += text[i];
            continue;
        }
        unsigned value = 0;
        // Both hex digits must lie inside the text before the parse below points at them: "%4" has
        // size 2, so 0 + 2 >= 2 refuses it, while "%41" passes.
        if (i + 2 >= text.size()) {
            return std::nullopt;
        }
        const auto [end, ec] = std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
        // Requiring the parse to end after both digits refuses "%4g", where only the 4 is read.
        if (ec != std::errc() || end != text.data() + i + 3) {
            return std::nullopt;
        }
        out += static_cast<char>(value);
        i += 2;
    }
    return out;
}

/// Shortest text that reads back as the same value.
template <class T> std::string number(T value) {
    char text[64];
    const auto [end, ec] = toChars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : std::string("0");
}

// The whole text must be the number, so "12x" and empty text both give nothing.
template <class T> std::optional<T> readNumber(std::string_view text) {
    T value{};
    const auto [end, ec] = fromChars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

/// One frame token into `out`; false when it is not one.
bool readToken(std::string_view token, InputSample& out) {
    if (token.size() < 2 || token[1] != ':') {
        return false;
    }
    const char kind = token[0];
    const std::string_view body = token.substr(2);
    if (kind == 'a') {
        // The first '=' is the separator, because one inside a name is written as "%3D". A
        // repeated axis keeps its last value.
        const auto eq = body.find('=');
        const auto name = unescaped(body.substr(0, eq));
        const auto value =
            eq == std::string_view::npos ? std::nullopt : readNumber<float>(body.substr(eq + 1));
        if (!name || name->empty() || !value || *value < -1 || *value > 1) {
            return false;
        }
        out.axes.insert_or_assign(*name, *value);
        return true;
    }
    if (kind == 'p') {
        const auto comma = body.find(',');
        const auto x = readNumber<float>(body.substr(0, comma));
        const auto y = comma == std::string_view::npos ? std::nullopt
                                                       : readNumber<float>(body.substr(comma + 1));
        if (!x || !y) {
            return false;
        }
        out.pointer = Vector2{*x, *y};
        return true;
    }
    if (kind == 'd') {
        for (const char c : body) {
            if (c < '0' || c >= '0' + kPointerButtonCount) {
                return false;
            }
            out.pointerButtons[static_cast<std::size_t>(c - '0')] = true;
        }
        // A bare "d:" is refused; the writer leaves the token out when no button is down.
        return !body.empty();
    }
    const auto name = unescaped(body);
    if (!name || name->empty()) {
        return false;
    }
    switch (kind) {
    case 'b':
        out.buttons.insert(*name);
        return true;
    case 'k':
        out.keys.insert(*name);
        return true;
    case 'K':
        out.keyboardKeys.insert(*name);
        return true;
    case 'c':
        out.controllers.push_back(*name);
        return true;
    default:
        return false;
    }
}

/// Takes a header line's value into the header; false when it does not read as one.
bool readHeaderValue(std::string_view key, std::string_view value, RecordingHeader& h) {
    if (key == "seed") {
        const auto seed = readNumber<std::uint64_t>(value);
        h.seed = seed.value_or(0);
        return seed.has_value();
    }
    if (key == "dt") {
        const auto dt = readNumber<double>(value);
        h.frameTime = dt.value_or(0);
        return dt && *dt > 0 && *dt <= 1;
    }
    if (key == "levels") {
        h.levels = value == "all" ? std::nullopt : parseLevelSpan(value);
        // An empty `levels` stands for the whole game but also results from a failed parse, so
        // "all" is tested again to tell them apart.
        return value == "all" || h.levels.has_value();
    }
    // Any other key is read as a screen size, so the caller must pass only the four header keys.
    // "1280x720" splits at the 'x' into 1280 and 720, and both must be above zero.
    const auto x = value.find('x');
    const auto w = readNumber<int>(value.substr(0, x));
    const auto height =
        x == std::string_view::npos ? std::nullopt : readNumber<int>(value.substr(x + 1));
    h.screenWidth = w.value_or(0);
    h.screenHeight = height.value_or(0);
    return w && height && *w > 0 && *height > 0;
}

/// Reads a frame line ("f" and its tokens) into `frame`; what is wrong with it, or empty.
std::string readFrameLine(const std::string& line, InputSample& frame) {
    std::istringstream tokens(line);
    std::string token;
    // A lone "f" is a valid frame with nothing held, but a blank line is an error.
    if (!(tokens >> token) || token != "f") {
        return "a frame line starts with \"f\", got \"" + line + "\"";
    }
    while (tokens >> token) {
        if (!readToken(token, frame)) {
            return "bad frame token \"" + token + "\"";
        }
    }
    return {};
}

} // namespace

// The line order here must match `keys` in readRecording, which accepts no other.
void writeHeader(std::ostream& out, const RecordingHeader& h) {
    out << kMagic << '\n'
        << "seed " << h.seed << '\n'
        << "dt " << number(h.frameTime) << '\n'
        << "levels ";
    if (h.levels) {
        out << levelSpanText(*h.levels) << '\n';
    } else {
        out << "all\n";
    }
    out << "screen " << h.screenWidth << 'x' << h.screenHeight << '\n';
}

void writeFrame(std::ostream& out, const InputSample& held) {
    out << 'f';
    for (const auto& [name, value] : held.axes) {
        out << " a:" << escaped(name) << '=' << number(value);
    }
    for (const std::string& name : held.buttons) {
        out << " b:" << escaped(name);
    }
    for (const std::string& name : held.keys) {
        out << " k:" << escaped(name);
    }
    for (const std::string& name : held.keyboardKeys) {
        out << " K:" << escaped(name);
    }
    if (held.pointer) {
        out << " p:" << number(held.pointer->x) << ',' << number(held.pointer->y);
    }
    // Held buttons share one token as digits: buttons 0 and 2 give "d:02".
    std::string down;
    for (int b = 0; b < kPointerButtonCount; ++b) {
        if (held.pointerButtons[static_cast<std::size_t>(b)]) {
            down += static_cast<char>('0' + b);
        }
    }
    if (!down.empty()) {
        out << " d:" << down;
    }
    for (const std::string& name : held.controllers) {
        out << " c:" << escaped(name);
    }
    out << '\n';
}

void writeRecording(std::ostream& out, const Recording& recording) {
    writeHeader(out, recording.header);
    for (const InputSample& frame : recording.frames) {
        writeFrame(out, frame);
    }
}

RecordingRead readRecording(std::istream& in) {
    Recording r;
    std::string line;
    int number = 0;
    // Captures the line counter by reference, so each message names the line reached when it is
    // called.
    const auto fail = [&](const std::string& what) {
        return RecordingRead{std::nullopt, "line " + std::to_string(number) + ": " + what};
    };
    // The header, in its fixed order.
    const char* const keys[] = {"seed", "dt", "levels", "screen"};
    if (!std::getline(in, line) || (++number, line != kMagic)) {
        // Empty input never reaches the increment, so the count is raised to 1 for the message.
        number = std::max(number, 1);
        return fail(std::string("not a recording (the first line must read \"") + kMagic + "\")");
    }
    for (const char* key : keys) {
        if (!std::getline(in, line)) {
            ++number;
            return fail(std::string("the header ends before \"") + key + "\"");
        }
        ++number;
        const std::string prefix = std::string(key) + ' ';
        // Searching backwards from position 0 can match only at the start of the line. The prefix
        // includes the space, so "seeds 7" does not pass as "seed".
        if (line.rfind(prefix, 0) != 0) {
            return fail(std::string("expected \"") + key + " ...\", got \"" + line + "\"");
        }
        const std::string_view value = std::string_view(line).substr(prefix.size());
        const bool ok = readHeaderValue(key, value, r.header);
        if (!ok) {
            return fail(std::string("bad ") + key + " \"" + std::string(value) + "\"");
        }
    }
    while (std::getline(in, line)) {
        ++number;
        // A new sample per line, so nothing held in one frame carries into the next.
        InputSample frame;
        if (std::string problem = readFrameLine(line, frame); !problem.empty()) {
            return fail(problem);
        }
        r.frames.push_back(std::move(frame));
    }
    return {std::move(r), {}};
}

// Returns a reference to a stored frame or to the empty sample, so it is valid only while this
// object lives.
const InputSample& ReplayInput::held() const {
    return finished() ? none_ : frames_[next_];
}

void ReplayInput::sample(InputSample& out) {
    // Copied before the index moves, since held() depends on it. Once finished, this overwrites
    // `out` with the empty sample, releasing whatever the last frame held, and the index stays at
    // the frame count.
    out = held();
    if (!finished()) {
        ++next_;
    }
}

} // namespace canopy::autoplay

#include "app/autoplay/Recording.hpp"

#include <charconv>
#include <istream>
#include <sstream>
#include <tuple>

namespace canopy {

namespace {

constexpr std::string_view kMagic = "canopy-recording 1";

std::string number(double v) {
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, r.ptr);
}

std::string number(float v) {
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, r.ptr);
}

template <class T> bool read(std::string_view text, T& out) {
    const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') {
            ++i;
        }
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ') {
            ++i;
        }
        if (i > start) {
            out.push_back(text.substr(start, i - start));
        }
    }
    return out;
}

/// The four " | "-separated parts of a line.
std::optional<std::vector<std::string_view>> parts(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t bar = line.find('|', start);
        out.push_back(line.substr(start, bar == std::string_view::npos ? bar : bar - start));
        if (bar == std::string_view::npos) {
            break;
        }
        start = bar + 1;
    }
    if (out.size() != 4) {
        return std::nullopt;
    }
    return out;
}

} // namespace

std::string recordingHeaderLine(const RecordingHeader& h) {
    return std::string(kMagic) + " seed " + std::to_string(h.seed) + " dt " + number(h.dt) +
           " levels " + std::to_string(h.firstLevel) + "-" + std::to_string(h.lastLevel);
}

std::optional<RecordingHeader> parseRecordingHeader(std::string_view line) {
    if (line.substr(0, kMagic.size()) != kMagic) {
        return std::nullopt;
    }
    const auto w = words(line.substr(kMagic.size()));
    RecordingHeader h;
    if (w.size() != 6 || w[0] != "seed" || !read(w[1], h.seed) || w[2] != "dt" ||
        !read(w[3], h.dt) || !(h.dt > 0) || w[4] != "levels") {
        return std::nullopt;
    }
    const std::string_view range = w[5];
    const auto dash = range.find('-');
    if (dash == std::string_view::npos || !read(range.substr(0, dash), h.firstLevel) ||
        !read(range.substr(dash + 1), h.lastLevel) || h.firstLevel < 1 || h.lastLevel > 10 ||
        h.firstLevel > h.lastLevel) {
        return std::nullopt;
    }
    return h;
}

std::string recordLine(const InputSample& s) {
    std::string line = "axes";
    for (const auto& [name, value] : s.axes) {
        line += " " + name + ":" + number(value);
    }
    line += " | buttons";
    for (const std::string& name : s.buttons) {
        line += " " + name;
    }
    line += " | keys";
    for (const std::string& name : s.keys) {
        line += " " + name;
    }
    line += " | pointer";
    if (s.pointer) {
        line += " " + number(s.pointer->x) + " " + number(s.pointer->y) + " ";
        for (const bool down : s.pointerButtons) {
            line += down ? '1' : '0';
        }
    } else {
        line += " -";
    }
    return line;
}

std::optional<InputSample> parseRecordLine(std::string_view line) {
    const auto p = parts(line);
    if (!p) {
        return std::nullopt;
    }
    InputSample s;
    const auto axes = words((*p)[0]);
    if (axes.empty() || axes[0] != "axes") {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < axes.size(); ++i) {
        const auto colon = axes[i].rfind(':');
        float v = 0;
        if (colon == std::string_view::npos || colon == 0 || !read(axes[i].substr(colon + 1), v)) {
            return std::nullopt;
        }
        s.axes[std::string(axes[i].substr(0, colon))] = v;
    }
    for (const auto& [index, label, set] :
         {std::tuple{1, "buttons", &s.buttons}, std::tuple{2, "keys", &s.keys}}) {
        const auto w = words((*p)[static_cast<std::size_t>(index)]);
        if (w.empty() || w[0] != label) {
            return std::nullopt;
        }
        for (std::size_t i = 1; i < w.size(); ++i) {
            set->insert(std::string(w[i]));
        }
    }
    const auto pointer = words((*p)[3]);
    if (pointer.empty() || pointer[0] != "pointer") {
        return std::nullopt;
    }
    if (pointer.size() == 2 && pointer[1] == "-") {
        return s;
    }
    Vector2 at;
    if (pointer.size() != 4 || !read(pointer[1], at.x) || !read(pointer[2], at.y) ||
        pointer[3].size() != kPointerButtonCount) {
        return std::nullopt;
    }
    for (int b = 0; b < kPointerButtonCount; ++b) {
        const char c = pointer[3][static_cast<std::size_t>(b)];
        if (c != '0' && c != '1') {
            return std::nullopt;
        }
        s.pointerButtons[static_cast<std::size_t>(b)] = c == '1';
    }
    s.pointer = at;
    return s;
}

void ReplayInput::sample(InputSample& out) {
    if (next_ < samples_.size()) {
        out = samples_[next_++];
    }
}

bool readRecording(std::istream& in, RecordingHeader& header, std::vector<InputSample>& samples,
                   std::string& error) {
    samples.clear();
    std::string line;
    if (!std::getline(in, line)) {
        error = "the recording is empty";
        return false;
    }
    const auto h = parseRecordingHeader(line);
    if (!h) {
        error = "line 1 is not a recording header: " + line;
        return false;
    }
    std::vector<InputSample> read;
    for (int number = 2; std::getline(in, line); ++number) {
        auto s = parseRecordLine(line);
        if (!s) {
            error = "line " + std::to_string(number) + " is not a recorded frame: " + line;
            return false;
        }
        read.push_back(std::move(*s));
    }
    header = *h;
    samples = std::move(read);
    return true;
}

} // namespace canopy

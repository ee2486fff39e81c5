/*
 * Converts between a level range and its text, splitting at the first dash and putting each half
 * through the same strict number check.
 */
#include "app/autoplay/LevelSpan.hpp"

#include <charconv>

namespace canopy::autoplay {

namespace {

std::optional<int> level(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    // The empty test must precede front(); from_chars itself would accept "07", and stops at the
    // "x" of "7x", short of end.
    if (text.empty() || text.front() == '-' || text.front() == '0' || ec != std::errc() ||
        stop != end || value < 1 || value > kLevelCount) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<LevelSpan> parseLevelSpan(std::string_view text) {
    const auto dash = text.find('-');
    // Without a dash, substr(0, npos) takes the whole text; "3-7-9" leaves "7-9", which level()
    // refuses.
    const auto first = level(text.substr(0, dash));
    const auto last = dash == std::string_view::npos ? first : level(text.substr(dash + 1));
    if (!first || !last || *first > *last) {
        return std::nullopt;
    }
    return LevelSpan{*first, *last};
}

// Equal ends collapse, so "4-4" once parsed is written back as "4".
std::string levelSpanText(const LevelSpan& span) {
    return span.first == span.last ? std::to_string(span.first)
                                   : std::to_string(span.first) + "-" + std::to_string(span.last);
}

} // namespace canopy::autoplay

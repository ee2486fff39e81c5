#pragma once
// The levels a bot's run plays: `--levels A-B` (1 <= A <= B <= 10) or a single number for
// one level, as the command line and a recording's header write it. Depends on nothing but
// the standard library.

#include <optional>
#include <string>
#include <string_view>

namespace canopy::autoplay {

inline constexpr int kLevelCount = 10;

struct LevelSpan {
    int first = 1;
    int last = kLevelCount;
    bool operator==(const LevelSpan&) const = default;
};

/// "A-B" or "N"; empty for anything else (a number outside 1 to 10, A above B, signs, spaces,
/// leading zeros, trailing characters).
std::optional<LevelSpan> parseLevelSpan(std::string_view text);
/// As parseLevelSpan reads it: "3-7", or "4" for one level.
std::string levelSpanText(const LevelSpan& span);

} // namespace canopy::autoplay

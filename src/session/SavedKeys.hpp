#pragma once
// Every key the game keeps in the settings store, letter for letter ("levelThere" and
// "forthLocked" are the stored names; changing them would lose players' progress).

#include <array>
#include <optional>
#include <string_view>

namespace canopy::SavedKeys {

inline constexpr std::string_view kPlayerCash = "playerCash";
inline constexpr std::string_view kPlayerName = "playerName";

/// Unlock flags of levels two to ten: completing level index n unlocks row n.
inline constexpr std::array<std::string_view, 9> kLevelUnlocks = {
    "levelTwo",   "levelThere", "levelFour", "levelFive", "levelSix",
    "levelSeven", "levelEight", "levelNine", "levelTen"};

/// Stars of the latest completion of each level, by level index.
inline constexpr std::array<std::string_view, 10> kLevelStars = {
    "levelOneStars", "levelTwoStars",   "levelThreeStars", "levelFourStars", "levelFiveStars",
    "levelSixStars", "levelSevenStars", "levelEightStars", "levelNineStars", "levelTenStars"};

/// Owned flags of the four shop items (1 means owned, despite the names).
inline constexpr std::array<std::string_view, 4> kItemOwned = {"firstLocked", "secondLocked",
                                                               "thirdLocked", "forthLocked"};

/// The key that completing level index `completed` unlocks; none after level ten.
inline std::optional<std::string_view> unlockKeyAfter(int completed) {
    if (completed < 0 || completed >= static_cast<int>(kLevelUnlocks.size())) {
        return std::nullopt;
    }
    return kLevelUnlocks[static_cast<std::size_t>(completed)];
}

inline std::optional<std::string_view> starsKeyOf(int level) {
    if (level < 0 || level >= static_cast<int>(kLevelStars.size())) {
        return std::nullopt;
    }
    return kLevelStars[static_cast<std::size_t>(level)];
}

} // namespace canopy::SavedKeys

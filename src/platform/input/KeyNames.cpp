/*
 * Maps a key name to one fixed spelling: a single ASCII letter becomes upper case, a longer name
 * must match the table exactly, and all else gives an empty text.
 */
#include "platform/input/KeyNames.hpp"

#include <array>

namespace canopy {

namespace {

constexpr std::array<std::string_view, 5> kNamedKeys = {"LeftShift", "Up", "Down", "Left", "Right"};

} // namespace

std::string canonicalKeyName(std::string_view name) {
    if (name.size() == 1) {
        const char c = name[0];
        if (c >= 'A' && c <= 'Z') {
            return std::string(1, c);
        }
        if (c >= 'a' && c <= 'z') {
            return std::string(1, static_cast<char>(c - 'a' + 'A'));
        }
        return {};
    }
    // Case counts here: "Up" matches, "up" does not.
    for (const std::string_view key : kNamedKeys) {
        if (name == key) {
            return std::string(key);
        }
    }
    return {};
}

} // namespace canopy

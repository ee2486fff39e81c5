#pragma once
// What one input source reports in one frame: axis values, the buttons and keys it holds,
// its pointer and the game controllers it knows of. Plain data; TouchControls combines the
// samples of all sources. Depends on platform/math.

#include "platform/math/Vector2.hpp"

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace canopy {

/// Pointer buttons: 0 primary, 1 secondary, 2 middle.
inline constexpr int kPointerButtonCount = 3;

struct InputSample {
    using Names = std::set<std::string, std::less<>>;

    std::map<std::string, float, std::less<>> axes; // Named axes, -1 to 1.
    Names buttons;                                  // Named on-screen buttons held.
    Names keys;                                     // Emulated keys held (see KeyNames.hpp).
    Names keyboardKeys;                             // Keys of the device keyboard held.
    /// Pixels from the top left; empty when this source has no pointer.
    std::optional<Vector2> pointer;
    std::array<bool, kPointerButtonCount> pointerButtons{};
    std::vector<std::string> controllers; // Names of connected game controllers.

    void clear() { *this = InputSample(); }
};

} // namespace canopy

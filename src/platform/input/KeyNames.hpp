#pragma once
// The names of the keys that the touch layer emulates and the device keyboard reports:
// the single letters "A" to "Z" and "LeftShift", "Up", "Down", "Left", "Right".
// Depends on nothing but the standard library.

#include <string>
#include <string_view>

namespace canopy {

/// The spelling components ask for ("q" becomes "Q"), or an empty text for a name that no
/// key has.
std::string canonicalKeyName(std::string_view name);

} // namespace canopy

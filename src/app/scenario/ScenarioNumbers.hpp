#pragma once
// The one reader of numbers written in scenario lines and references. Each reads the whole
// text or nothing: no sign-less garbage, no trailing characters, no "inf" or "nan", nothing
// outside the range the caller gives.

#include <optional>
#include <string_view>

namespace canopy {

/// A whole number from `low` to `high`.
std::optional<long long> readWholeNumber(std::string_view text, long long low, long long high);
/// A finite number from `low` to `high`.
std::optional<double> readFiniteNumber(std::string_view text, double low, double high);

} // namespace canopy

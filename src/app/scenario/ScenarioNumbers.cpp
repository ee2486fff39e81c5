/*
 * Reads a whole text as one number and then applies the caller's limits, both of which are
 * included in the range.
 */
#include "app/scenario/ScenarioNumbers.hpp"

#include "platform/compat/Portability.hpp"

#include <charconv>
#include <cmath>

namespace canopy {

namespace {

template <class T> std::optional<T> readAll(std::string_view text) {
    T v{};
    const auto r = fromChars(text.data(), text.data() + text.size(), v);
    // Stopping early counts as failure: "12x" parses as 12 but leaves r.ptr at the x. A number too
    // large for T sets r.ec.
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return v;
}

} // namespace

std::optional<long long> readWholeNumber(std::string_view text, long long low, long long high) {
    const auto v = readAll<long long>(text);
    return v && *v >= low && *v <= high ? v : std::nullopt;
}

std::optional<double> readFiniteNumber(std::string_view text, double low, double high) {
    const auto v = readAll<double>(text);
    return v && std::isfinite(*v) && *v >= low && *v <= high ? v : std::nullopt;
}

} // namespace canopy

#pragma once
// What differs between the standard libraries Canopy is built with: GCC's libstdc++ on the
// desktop, and the libc++ of Debian's Emscripten in the browser, which has C++20 coroutines
// only as <experimental/coroutine> and no floating-point std::from_chars or std::to_chars.
// Code that needs them includes this header and uses `canopy::coro`, `canopy::fromChars` and
// `canopy::toChars`. Depends on the standard library only.
//
//     double seconds = 0;
//     const auto [end, error] = fromChars(text.data(), text.data() + text.size(), seconds);
//     char text[32];
//     const std::string shortest(text, toChars(text, text + sizeof text, 0.1f).ptr); // "0.1"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>
#include <type_traits>

#if __has_include(<coroutine>)
#include <coroutine>
namespace canopy::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
} // namespace canopy::coro
#else
#include <experimental/coroutine>
namespace canopy::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace canopy::coro
#endif

namespace canopy {

namespace detail {

/// std::from_chars for floating point in the general format, on strtod: no leading space or
/// '+', "0x" read as the 0 before it, and out-of-range values reported without a change.
template <class T>
std::from_chars_result floatFromChars(const char* first, const char* last, T& out) {
    const char* digits = first != last && *first == '-' ? first + 1 : first;
    if (digits == last || *digits == '+' || *digits == ' ' ||
        (*digits >= '\t' && *digits <= '\r')) {
        return {first, std::errc::invalid_argument};
    }
    if (last - digits >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        out = static_cast<T>(first == digits ? 0.0 : -0.0);
        return {digits + 1, std::errc()};
    }
    const std::string text(first, last); // strtod needs the terminating zero.
    char* end = nullptr;
    errno = 0;
    const T value = std::is_same_v<T, float> ? static_cast<T>(std::strtof(text.c_str(), &end))
                                             : static_cast<T>(std::strtod(text.c_str(), &end));
    if (end == text.c_str()) {
        return {first, std::errc::invalid_argument};
    }
    const char* ptr = first + (end - text.c_str());
    if (errno == ERANGE) {
        return {ptr, std::errc::result_out_of_range};
    }
    out = value;
    return {ptr, std::errc()};
}

/// The shortest digits that read back as `value` (finite, not zero) and the decimal exponent
/// of the first: printf's correctly rounded "%.*e" at each precision until one reads back.
template <class T> std::string shortestDigits(T value, int& exponent) {
    char text[64];
    for (int digits = 1;; ++digits) {
        std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(value));
        const T back = std::is_same_v<T, float> ? static_cast<T>(std::strtof(text, nullptr))
                                                : static_cast<T>(std::strtod(text, nullptr));
        if (back == value || digits >= std::numeric_limits<T>::max_digits10) {
            break;
        }
    }
    const char* e = std::strchr(text, 'e');
    exponent = std::atoi(e + 1);
    std::string mantissa(text, static_cast<std::size_t>(e - text));
    mantissa.erase(std::remove(mantissa.begin(), mantissa.end(), '.'), mantissa.end());
    while (mantissa.size() > 1 && mantissa.back() == '0') {
        mantissa.pop_back();
    }
    return mantissa;
}

/// The digits in plain notation ("120", "0.0015") and in scientific ("1.2e+02").
inline std::string fixedNotation(const std::string& digits, int exponent) {
    const int count = static_cast<int>(digits.size());
    if (exponent < 0) {
        return "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    if (count <= exponent + 1) {
        return digits + std::string(static_cast<std::size_t>(exponent + 1 - count), '0');
    }
    return digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
           digits.substr(static_cast<std::size_t>(exponent + 1));
}
inline std::string scientificNotation(const std::string& digits, int exponent) {
    char power[16];
    std::snprintf(power, sizeof power, "e%c%02d", exponent < 0 ? '-' : '+',
                  exponent < 0 ? -exponent : exponent);
    return digits.substr(0, 1) + (digits.size() > 1 ? "." + digits.substr(1) : "") + power;
}

/// std::to_chars for floating point, shortest form: the fewest digits that read back as the
/// value, in plain or scientific notation, whichever is shorter (plain on a tie).
template <class T> std::to_chars_result floatToChars(char* first, char* last, T value) {
    std::string text;
    if (value != value) {
        text = std::signbit(value) ? "-nan" : "nan";
    } else if (value == std::numeric_limits<T>::infinity() ||
               value == -std::numeric_limits<T>::infinity()) {
        text = value < 0 ? "-inf" : "inf";
    } else if (value == 0) {
        text = std::signbit(value) ? "-0" : "0";
    } else {
        int exponent = 0;
        const std::string digits = shortestDigits(value < 0 ? -value : value, exponent);
        // Plain notation of a whole number keeps its exact digits: as short as the padded
        // shortest digits, and nearer the value (the standard's tie-break).
        std::string fixed = fixedNotation(digits, exponent);
        if (static_cast<int>(digits.size()) <= exponent + 1) {
            char whole[400];
            std::snprintf(whole, sizeof whole, "%.0f",
                          static_cast<double>(value < 0 ? -value : value));
            fixed = whole;
        }
        const std::string scientific = scientificNotation(digits, exponent);
        text = (value < 0 ? "-" : "") + (scientific.size() < fixed.size() ? scientific : fixed);
    }
    if (last - first < static_cast<std::ptrdiff_t>(text.size())) {
        return {last, std::errc::value_too_large};
    }
    return {std::copy(text.begin(), text.end(), first), std::errc()};
}

} // namespace detail

/// std::from_chars for integers and for float and double, whichever library is underneath.
template <class T> std::from_chars_result fromChars(const char* first, const char* last, T& out) {
#if !defined(__cpp_lib_to_chars)
    if constexpr (std::is_floating_point_v<T>) {
        return detail::floatFromChars(first, last, out);
    } else {
        return std::from_chars(first, last, out);
    }
#else
    return std::from_chars(first, last, out);
#endif
}

/// std::to_chars (shortest form) for integers and for float and double.
template <class T> std::to_chars_result toChars(char* first, char* last, T value) {
#if !defined(__cpp_lib_to_chars)
    if constexpr (std::is_floating_point_v<T>) {
        return detail::floatToChars(first, last, value);
    } else {
        return std::to_chars(first, last, value);
    }
#else
    return std::to_chars(first, last, value);
#endif
}

} // namespace canopy

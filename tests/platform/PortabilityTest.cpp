// The stand-ins for floating-point std::from_chars and std::to_chars (the browser build's
// libc++ has neither) read and write exactly what the standard's versions do, checked here
// against libstdc++'s.

#include "platform/compat/Portability.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>

namespace canopy {
namespace {

// Hands the same input to the standard conversion and to its counterpart in detail, then compares
// the error code, how far each one got and the value or text produced. The two templates let float
// and double go through identical checks, with a trace or the compared strings identifying a
// mismatch. The last test instead calls the public fromChars with an int and checks fixed results.
template <class T> void expectSameReading(std::string_view text) {
    SCOPED_TRACE(std::string(text));
    T expected = 7;
    T got = 7;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    const auto want = std::from_chars(first, last, expected);
    const auto have = detail::floatFromChars(first, last, got);
    EXPECT_EQ(have.ec, want.ec);
    // Offsets show where reading stopped: "12abc" ends at 2, and "1e+" at 1, because an exponent
    // without digits is not consumed.
    EXPECT_EQ(have.ptr - first, want.ptr - first);
    // NaN compares unequal to itself, so EXPECT_EQ would fail even when both sides read it.
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(got));
    } else {
        EXPECT_EQ(got, expected);
        // -0.0 == 0.0 holds, so only the sign bit tells "-0" from "0".
        EXPECT_EQ(std::signbit(got), std::signbit(expected));
    }
}

TEST(Portability, FloatReadingMatchesTheStandardLibrary) {
    for (const std::string_view text : {"0",      "1.5",   "-2.25",     "0.016666666666666666",
                                        "1e-3",   "3E2",   ".5",        "5.",
                                        "-0",     "12abc", "1.5.2",     "",
                                        "-",      "+1",    " 1",        "\t1",
                                        "x",      "0x10",  "-0x1p3",    "1e400",
                                        "-1e400", "inf",   "-infinity", "nan",
                                        "1e",     "1e+",   "1e+2x"}) {
        expectSameReading<double>(text);
        expectSameReading<float>(text);
    }
}

template <class T> void expectSameWriting(T value) {
    char want[64];
    char have[64];
    const auto w = std::to_chars(want, want + sizeof want, value);
    const auto h = detail::floatToChars(have, have + sizeof have, value);
    ASSERT_EQ(h.ec, w.ec);
    // No terminating null is written, so the text runs from the buffer's start to the returned
    // pointer.
    EXPECT_EQ(std::string(have, h.ptr), std::string(want, w.ptr));
}

TEST(Portability, FloatWritingMatchesTheStandardLibrary) {
    using F = std::numeric_limits<float>;
    using D = std::numeric_limits<double>;
    for (const float f : {0.0f, -0.0f, 1.0f, 0.1f, 100.0f, 1e20f, 1.5e-5f, 12.857143f, 50.0f,
                          123456.0f, 1234567.0f, 12345678.0f, 0.001f, 1e-4f, F::max(), F::min(),
                          F::denorm_min(), F::infinity(), -F::infinity()}) {
        expectSameWriting(f);
    }
    for (const double d : {0.016666666666666666, 1.0 / 3.0, 1e22, 1e23, 5e-324, D::max(), -2.5,
                           1e100, 123456789012345678.0}) {
        expectSameWriting(d);
    }
    // Random bit patterns over the whole range, and the small numbers the game writes most.
    std::mt19937_64 random(42);
    // The fixed seed repeats the same patterns on each run. One 64-bit draw serves both types: its
    // low half becomes the float, the whole of it the double.
    for (int i = 0; i < 20000; ++i) {
        const auto bits = random();
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        const double d = std::bit_cast<double>(bits);
        if (std::isfinite(f)) {
            expectSameWriting(f);
            // Scaling by the number's own exponent brings a nonzero f to a magnitude from 1 up to
            // 2, and 37 times that lies between 37 and 74. For 6 the exponent is 2, so 6 / 4 = 1.5
            // gives 55.5.
            expectSameWriting(static_cast<float>(std::ldexp(f, -std::ilogb(f)) * 37.0f));
        }
        if (std::isfinite(d)) {
            expectSameWriting(d);
        }
    }
}

TEST(Portability, IntegersGoToTheStandardLibrary) {
    int value = 0;
    const std::string_view text = "42 left";
    const auto r = fromChars(text.data(), text.data() + text.size(), value);
    EXPECT_EQ(r.ec, std::errc());
    EXPECT_EQ(value, 42);
    EXPECT_EQ(r.ptr - text.data(), 2);
}

} // namespace
} // namespace canopy

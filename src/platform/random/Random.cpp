// Uniform numbers from the runtime's one generator. The mapping from the engine's 64-bit
// output to a range is written out here rather than left to <random>'s distributions, whose
// algorithms differ between standard libraries: the same seed gives the same sequence on
// every build, so a headless run with `--seed` repeats exactly anywhere.

#include "platform/random/Random.hpp"

#include <algorithm>

namespace canopy {

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) -
                                                          static_cast<std::int64_t>(minInclusive));
    // Draws below `threshold` would make the low values of the range more likely; 2^64 minus
    // the threshold is a whole number of spans.
    const std::uint64_t threshold = (0 - span) % span;
    std::uint64_t draw = engine_();
    while (draw < threshold) {
        draw = engine_();
    }
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) +
                            static_cast<std::int64_t>(draw % span));
}

float Random::range(float minInclusive, float maxInclusive) {
    if (!(minInclusive < maxInclusive)) {
        return minInclusive;
    }
    // 24 random bits over 2^24 - 1 steps: both ends of [0, 1] can come up, as the range
    // promises, and every step is exact in a float.
    constexpr std::uint64_t kSteps = (std::uint64_t{1} << 24) - 1;
    const float unit = static_cast<float>(engine_() >> 40) / static_cast<float>(kSteps);
    const float value = minInclusive + (maxInclusive - minInclusive) * unit;
    return std::clamp(value, minInclusive, maxInclusive);
}

} // namespace canopy

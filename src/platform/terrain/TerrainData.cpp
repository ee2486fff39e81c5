/*
 * Decodes a binary terrain file into a `HeightField`: a 32-byte little-endian header, then one
 * 16-bit height code per sample. `readFile` loads the bytes and hands them to `parse`, which
 * checks the header and the exact length before it decodes a height. Failures in `parse` are
 * worded as the end of a sentence, and `readFile` rethrows them as a `LoadError` carrying the
 * asset's path.
 */
#include "platform/terrain/TerrainData.hpp"

#include "platform/data/AssetLibrary.hpp"
#include "platform/registry/TypeBuilder.hpp"

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace canopy {

namespace {

constexpr std::size_t kHeaderSize = 32;
constexpr std::uint32_t kMaxSamples = 4097;

// Does no bounds check: the caller must know that at + 3 is inside `b`. Assembling by shifts gives
// the same value on any host byte order.
std::uint32_t u32At(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(b[at + 3]) << 24;
}

float f32At(std::span<const std::uint8_t> b, std::size_t at) {
    const std::uint32_t bits = u32At(b, at);
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

} // namespace

void TerrainData::describe(TypeBuilder<TerrainData>& t) {
    t.readsFilesEnding(".terrain");
}
namespace {
const TypeRegistration<TerrainData> registration("TerrainData");
} // namespace

HeightField TerrainData::parse(std::span<const std::uint8_t> bytes) {
    // The size test comes first, so the comparison and the header reads below stay in bounds.
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), "CNTR", 4) != 0) {
        throw std::runtime_error("is not a terrain file");
    }
    if (u32At(bytes, 4) != 1) {
        throw std::runtime_error("is a terrain file of a version that is not read");
    }
    HeightField field;
    const std::uint32_t samples = u32At(bytes, 8);
    field.spacing = f32At(bytes, 12);
    field.origin = {f32At(bytes, 16), f32At(bytes, 20)};
    const float step = f32At(bytes, 24);
    const std::uint32_t zero = u32At(bytes, 28);
    // The finite checks matter because infinity would pass `> 0`. The cap on samples keeps the
    // byte count small (4097 x 4097 x 2 = 33,570,818) and the later cast to int exact.
    const bool sane = samples >= 2 && samples <= kMaxSamples && std::isfinite(field.spacing) &&
                      field.spacing > 0 && std::isfinite(step) && step > 0 &&
                      std::isfinite(field.origin.x) && std::isfinite(field.origin.y);
    if (!sane) {
        throw std::runtime_error("has a header that does not describe a terrain");
    }
    const std::size_t count = std::size_t{samples} * samples;
    // An exact match, so the loop cannot read past the end: 2 samples a side need 32 + 8 = 40
    // bytes.
    if (bytes.size() != kHeaderSize + count * 2) {
        throw std::runtime_error("holds " + std::to_string(bytes.size()) + " bytes where " +
                                 std::to_string(kHeaderSize + count * 2) + " were expected");
    }
    field.samples = static_cast<int>(samples);
    field.heights.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto code = static_cast<std::int64_t>(bytes[kHeaderSize + 2 * i]) |
                          static_cast<std::int64_t>(bytes[kHeaderSize + 2 * i + 1]) << 8;
        // Signed 64-bit arithmetic lets codes below `zero` become negative heights: code 900, zero
        // 1000 and step 0.5 give -50.
        field.heights[i] = static_cast<float>(code - static_cast<std::int64_t>(zero)) * step;
    }
    return field;
}

void TerrainData::readFile(const std::filesystem::path& file, const AssetLibrary&) {
    const std::string bytes = AssetLibrary::readFileBytes(file);
    try {
        // Assigned only once `parse` returns, so a rejected file leaves the previous heights in
        // place.
        heights_ = parse({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    } catch (const std::runtime_error& e) {
        throw LoadError(path(), "", e.what());
    }
}

} // namespace canopy

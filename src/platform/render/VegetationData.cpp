/*
 * Reads planting files: a 16-byte header with the species and plant counts, then 20 bytes per
 * plant. readFile() hands parse() the whole file when the library reads drawing data, and
 * otherwise just the header with the file's size, so the counts are known and checked while the
 * plant list stays empty. Failures found on the way are plain runtime errors, which readFile()
 * turns into a LoadError carrying the asset's path.
 */
#include "platform/render/VegetationData.hpp"

#include "platform/data/AssetLibrary.hpp"
#include "platform/registry/TypeBuilder.hpp"

#include <cmath>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace canopy {

namespace {

constexpr std::size_t kHeaderSize = 16;
constexpr std::size_t kPlantSize = 20;
constexpr std::uint32_t kMaxPlants = 1u << 20;

// Assembles the bytes lowest first, so the result does not depend on the machine's byte order or
// on alignment. The caller must ensure that four bytes remain.
std::uint32_t u32At(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// A float holds every 16-bit value exactly, so plantAt() can cast the species back without loss.
float u16At(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<float>(static_cast<unsigned>(b[at]) | static_cast<unsigned>(b[at + 1]) << 8);
}

float f32At(std::span<const std::uint8_t> b, std::size_t at) {
    const std::uint32_t bits = u32At(b, at);
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Unpacks fixed-point fields: a stored yaw of 16384 gives 90 degrees, a scale of 6144 gives 1.5,
// and a rank of 32768 gives 0.5. Yaw stays below 360 and rank below 1.
Plant plantAt(std::span<const std::uint8_t> b, std::size_t at, int species) {
    Plant p{.species = static_cast<std::uint16_t>(u16At(b, at)),
            .yawDegrees = u16At(b, at + 2) * (360.0f / 65536.0f),
            .scale = u16At(b, at + 4) / 4096.0f,
            .rank = u16At(b, at + 6) / 65536.0f,
            .position = {f32At(b, at + 8), f32At(b, at + 12), f32At(b, at + 16)}};
    if (p.species >= species || !std::isfinite(p.position.x) || !std::isfinite(p.position.y) ||
        !std::isfinite(p.position.z)) {
        throw std::runtime_error("holds a plant of a species it does not have, or nowhere");
    }
    return p;
}

} // namespace

void VegetationData::describe(TypeBuilder<VegetationData>& t) {
    t.readsFilesEnding(".vegetation");
}
namespace {
const TypeRegistration<VegetationData> registration("VegetationData");
} // namespace

void VegetationData::parse(std::span<const std::uint8_t> bytes, std::uint64_t fileSize,
                           bool withPlants) {
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), "CNVG", 4) != 0 ||
        u32At(bytes, 4) != 1) {
        throw std::runtime_error("is not a planting file of version 1");
    }
    const std::uint32_t species = u32At(bytes, 8), count = u32At(bytes, 12);
    // The size must match exactly: 3 plants need 16 + 3 * 20 = 76 bytes, no more and no fewer. The
    // species limit keeps each index within the plant's 16-bit field.
    if (species == 0 || species > 65535 || count > kMaxPlants ||
        fileSize != kHeaderSize + std::uint64_t{count} * kPlantSize) {
        throw std::runtime_error("does not hold the plants its header counts");
    }
    speciesCount_ = static_cast<int>(species);
    plantCount_ = static_cast<int>(count);
    plants_.clear();
    if (!withPlants) {
        return;
    }
    // The size test above used fileSize, not the span, so this guards the loop below against
    // reading past the bytes given.
    if (bytes.size() != fileSize) {
        throw std::runtime_error("was not read whole");
    }
    plants_.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        plants_.push_back(plantAt(bytes, kHeaderSize + i * kPlantSize, speciesCount_));
    }
}

void VegetationData::readFile(const std::filesystem::path& file, const AssetLibrary& library) {
    try {
        if (library.readsDrawingData()) {
            const std::string bytes = AssetLibrary::readFileBytes(file);
            const std::span<const std::uint8_t> view{
                reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
            parse(view, bytes.size(), true);
            return;
        }
        std::error_code error;
        const std::uint64_t size = std::filesystem::file_size(file, error);
        std::ifstream in(file, std::ios::binary);
        std::uint8_t header[kHeaderSize] = {};
        // `in.read` fails on a file shorter than the header, so parse() never sees a partly filled
        // one.
        if (error || !std::filesystem::is_regular_file(file) ||
            !in.read(reinterpret_cast<char*>(header), kHeaderSize)) {
            throw std::runtime_error("cannot be read");
        }
        parse(header, size, false);
    } catch (const LoadError&) {
        // Already a LoadError, so it passes on unchanged instead of being wrapped again below.
        throw;
    } catch (const std::runtime_error& e) {
        throw LoadError(path(), "", e.what());
    }
}

} // namespace canopy

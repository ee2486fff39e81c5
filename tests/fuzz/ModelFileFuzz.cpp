// Model files: any bytes through the container check every runtime makes and through the
// full read of a runtime that draws (tinygltf, then our checks of every index and range),
// and the terrain's and the planting's binary files through their readers.

#include "platform/render/GlbFile.hpp"
#include "platform/render/ModelReader.hpp"
#include "platform/render/VegetationData.hpp"
#include "platform/terrain/TerrainData.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    try {
        canopy::readGlbDescription(size, [&bytes](std::uint64_t at, std::size_t n) {
            return at >= bytes.size() ? std::string() : bytes.substr(at, n);
        });
    } catch (const canopy::ModelError&) {
    }
    try {
        canopy::readModel({data, size});
    } catch (const canopy::ModelError&) {
    }
    try {
        canopy::TerrainData::parse({data, size});
    } catch (const std::runtime_error&) {
    }
    try {
        canopy::VegetationData planting;
        planting.parse({data, size}, size, true);
    } catch (const std::runtime_error&) {
    }
    return 0;
}

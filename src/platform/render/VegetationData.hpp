#pragma once
// Where a scene's plants grow, from a `.vegetation` file of the asset folder (written by
// tools/art/build): "CNVG", version 1, the number of species (u32) and of plants (u32), then
// per plant its species (u16, an index into the Vegetation component's list), yaw (u16,
// 65536 to a turn), scale (u16, 4096 to 1), rank (u16: the order in which distance thins
// them) and x, y, z (f32), little-endian. Every runtime checks the file's size against its
// header; only a runtime that draws reads the plants.

#include "platform/data/Asset.hpp"
#include "platform/math/Vector3.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace canopy {

template <class T> class TypeBuilder;

struct Plant {
    std::uint16_t species = 0;
    float yawDegrees = 0;
    float scale = 1;
    float rank = 0; // 0 to 1: plants of low rank stay longest as distance thins them.
    Vector3 position;
};

class VegetationData : public Asset {
public:
    static void describe(TypeBuilder<VegetationData>& t);

    void readFile(const std::filesystem::path& file, const AssetLibrary& library) override;

    int speciesCount() const { return speciesCount_; }
    int plantCount() const { return plantCount_; }
    /// The plants; empty in a runtime that does not draw.
    const std::vector<Plant>& plants() const { return plants_; }

    /// The plants of a file's bytes (`withPlants`: read them, else check the size only);
    /// raises std::runtime_error saying what is wrong.
    void parse(std::span<const std::uint8_t> bytes, std::uint64_t fileSize, bool withPlants);

private:
    int speciesCount_ = 0;
    int plantCount_ = 0;
    std::vector<Plant> plants_;
};

} // namespace canopy

#pragma once
// The height field of a terrain, from a `.terrain` file of the asset folder (written by
// tools/art/build): "CNTR", version 1, samples per side (u32), spacing (f32), the world x
// and z of the first sample (f32, f32), metres per step (f32), the step that is height 0
// (u32), then the heights, samples x samples u16 steps, little-endian, rows along +z. Every
// runtime reads it: the terrain is the physics ground and the navigation surface as well as
// what is drawn. A truncated or foreign file is a load error naming the file.

#include "platform/data/Asset.hpp"
#include "platform/terrain/HeightField.hpp"

#include <cstdint>
#include <span>

namespace canopy {

template <class T> class TypeBuilder;

class TerrainData : public Asset {
public:
    static void describe(TypeBuilder<TerrainData>& t);

    void readFile(const std::filesystem::path& file, const AssetLibrary& library) override;
    const HeightField& heights() const { return heights_; }

    /// The height field of a file's bytes; raises std::runtime_error saying what is wrong.
    static HeightField parse(std::span<const std::uint8_t> bytes);

private:
    HeightField heights_;
};

} // namespace canopy

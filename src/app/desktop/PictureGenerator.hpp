#pragma once
// The pixels of the generated surface pictures (bark, leaves, stone, cracked stone, grass,
// water, sand, wood, plain): small tileable RGBA patterns made from value noise, the same on
// every run; and the detail noise of the ground, the water and the clouds. The renderer uploads
// them once per kind and tints them. No GL here.

#include "app/desktop/PngFile.hpp"
#include "platform/render/Picture.hpp"

namespace canopy {

class PictureGenerator {
public:
    static constexpr int kSize = 128;

    /// A kSize x kSize pattern that repeats seamlessly across its edges.
    static RgbaImage generate(PictureKind kind);
    /// Four independent seamless noise patterns of 256 x 256, one in each channel: fine
    /// grain, patches, ripples and blotches, for the ground's layers, the water and clouds.
    static RgbaImage detail();
};

} // namespace canopy

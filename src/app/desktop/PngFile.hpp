#pragma once
// Writes and reads PNG pictures of RGBA pixels (screenshots, tests). Depends on stb.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace canopy {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // Rows from the top, 4 bytes a pixel.
};

/// False (with nothing written) when the file cannot be written.
bool writePng(const std::filesystem::path& file, const RgbaImage& image);
/// An empty image when the file cannot be read.
RgbaImage readPng(const std::filesystem::path& file);

} // namespace canopy

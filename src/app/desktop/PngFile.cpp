/*
 * Thin wrappers around stb that move RGBA images to and from PNG files and report a failed encode
 * or decode through the returned value.
 */
#include "app/desktop/PngFile.hpp"

#include <stb_image.h>
#include <stb_image_write.h>

namespace canopy {

bool writePng(const std::filesystem::path& file, const RgbaImage& image) {
    if (image.width <= 0 || image.height <= 0) {
        return false;
    }
    return stbi_write_png(file.string().c_str(), image.width, image.height, 4, image.pixels.data(),
                          image.width * 4) != 0;
}

RgbaImage readPng(const std::filesystem::path& file) {
    RgbaImage image;
    int channels = 0;
    // The last argument asks for four channels whatever the file holds, so the size computed below
    // fits.
    unsigned char* data =
        stbi_load(file.string().c_str(), &image.width, &image.height, &channels, 4);
    if (!data) {
        return {};
    }
    image.pixels.assign(data, data + static_cast<std::size_t>(image.width) * image.height * 4);
    stbi_image_free(data);
    return image;
}

} // namespace canopy

#pragma once
// The GPU textures of the scene's pictures: each picture file of the asset folder, each
// generated kind, and plain white for surfaces without a picture, uploaded once with
// mipmaps and repeated across surfaces. Also the detail and ripple patterns of the terrain,
// the water and the clouds. A picture file that cannot be read falls back to its kind.

#include "app/desktop/GlHeaders.hpp"
#include "app/desktop/PngFile.hpp"
#include "platform/render/Picture.hpp"

#include <filesystem>
#include <map>
#include <string>

namespace canopy {

class PictureTextures {
public:
    explicit PictureTextures(std::filesystem::path assetDir);
    ~PictureTextures();
    PictureTextures(const PictureTextures&) = delete;
    PictureTextures& operator=(const PictureTextures&) = delete;

    GLuint of(const AssetRef<Picture>& picture);
    /// The same for the interface: a picture file is drawn once over a widget, not repeated.
    GLuint forInterface(const AssetRef<Picture>& picture);
    /// A picture file of the asset folder by path (0 when it cannot be read).
    GLuint file(const std::string& path, bool repeat = true);
    GLuint white() const { return white_; }
    GLuint black() const { return black_; }
    /// Four independent tiling noise patterns, one in each channel.
    GLuint detail();

    static GLuint upload(const RgbaImage& image, bool repeat);

private:
    std::filesystem::path assetDir_;
    GLuint white_ = 0, black_ = 0, detail_ = 0;
    std::map<PictureKind, GLuint> generated_;
    std::map<std::string, GLuint> files_;
};

} // namespace canopy

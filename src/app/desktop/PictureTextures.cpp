/*
 * Turns pictures into GL textures and keeps them until the destructor deletes them, so callers
 * must not delete the names they get. A lookup tries the picture's file first, then the generated
 * pattern for its kind, uploading each on first use. Construction, uploads and destruction call GL
 * and need a current context.
 */
#include "app/desktop/PictureTextures.hpp"

#include "app/desktop/PictureGenerator.hpp"

namespace canopy {

PictureTextures::PictureTextures(std::filesystem::path assetDir) : assetDir_(std::move(assetDir)) {
    RgbaImage white;
    white.width = white.height = 1;
    white.pixels = {255, 255, 255, 255};
    white_ = upload(white, true);
    white.pixels = {0, 0, 0, 0};
    black_ = upload(white, true);
}

PictureTextures::~PictureTextures() {
    glDeleteTextures(1, &white_);
    glDeleteTextures(1, &black_);
    glDeleteTextures(1, &detail_);
    for (auto& [kind, id] : generated_) {
        glDeleteTextures(1, &id);
    }
    for (auto& [path, id] : files_) {
        // Files that could not be read are stored as 0, which glDeleteTextures ignores.
        glDeleteTextures(1, &id);
    }
}

GLuint PictureTextures::upload(const RgbaImage& image, bool repeat) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.pixels.data());
    // The minifying filter below reads mipmaps; without them the texture would be incomplete.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return id;
}

GLuint PictureTextures::file(const std::string& path, bool repeat) {
    auto it = files_.find(path);
    if (it == files_.end()) {
        const RgbaImage image = readPng(assetDir_ / path);
        // An image without width is remembered as 0, so the file is not read again on each request
        // and callers know to fall back.
        it = files_.emplace(path, image.width > 0 ? upload(image, repeat) : 0).first;
    }
    return it->second;
}

GLuint PictureTextures::of(const AssetRef<Picture>& picture) {
    if (!picture) {
        return white_;
    }
    if (!picture->file().empty()) {
        if (const GLuint id = file(picture->file())) {
            return id;
        }
    }
    auto it = generated_.find(picture->kind());
    if (it == generated_.end()) {
        it =
            generated_
                .emplace(picture->kind(), upload(PictureGenerator::generate(picture->kind()), true))
                .first;
    }
    return it->second;
}

GLuint PictureTextures::forInterface(const AssetRef<Picture>& picture) {
    if (picture && !picture->file().empty()) {
        if (const GLuint id = file(picture->file(), false)) {
            return id;
        }
    }
    // For a file that failed, `of` finds the stored 0 and goes on to the generated pattern; for no
    // picture it gives white.
    return of(picture);
}

GLuint PictureTextures::detail() {
    if (!detail_) {
        detail_ = upload(PictureGenerator::detail(), true);
    }
    return detail_;
}

} // namespace canopy

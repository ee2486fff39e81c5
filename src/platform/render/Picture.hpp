#pragma once
// A surface picture for the renderer: either one of our generated kinds (bark, leaves,
// stone, cracked stone, grass, water, ...) tinted with a colour, or a small image file of
// our own under the asset folder. Plain data; the renderer decides how to draw it.

#include "platform/data/Asset.hpp"
#include "platform/math/Vector2.hpp"

#include <memory>
#include <string>

namespace canopy {

template <class T> class TypeBuilder;

enum class PictureKind { Plain, Bark, Leaves, Stone, CrackedStone, Grass, Water, Sand, Wood };

class Picture : public Asset {
public:
    static void describe(TypeBuilder<Picture>& t);

    /// A picture made in code.
    static std::shared_ptr<Picture> generated(PictureKind kind, Color color = {});

    PictureKind kind() const { return kind_; }
    Color color() const { return color_; }
    /// An image file path under the asset folder; empty for generated pictures.
    const std::string& file() const { return file_; }
    /// How many times the picture repeats across a surface, per axis.
    Vector2 tiling() const { return tiling_; }

    void onLoaded() override;

private:
    PictureKind kind_ = PictureKind::Plain;
    Color color_;
    std::string file_;
    Vector2 tiling_{1, 1};
};

} // namespace canopy

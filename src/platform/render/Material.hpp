#pragma once
// The surface of one renderer: a colour and a main picture. Each renderer owns its own
// material, so replacing one stone's picture leaves every other stone as it was.

#include "platform/math/Vector2.hpp"
#include "platform/render/Picture.hpp"

#include <cstdint>

namespace canopy {

class Material {
public:
    Material() = default;
    Material(Color color, AssetRef<Picture> mainPicture)
        : color_(color), mainPicture_(std::move(mainPicture)) {}

    Color color() const { return color_; }
    void setColor(Color color);
    /// Null: the colour alone.
    const AssetRef<Picture>& mainPicture() const { return mainPicture_; }
    void setMainPicture(AssetRef<Picture> picture);

    /// Grows with every change that alters the surface, so the renderer can cache.
    std::uint64_t revision() const { return revision_; }

private:
    Color color_;
    AssetRef<Picture> mainPicture_;
    std::uint64_t revision_ = 0;
};

} // namespace canopy

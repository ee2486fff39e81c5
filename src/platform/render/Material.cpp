#include "platform/render/Material.hpp"

namespace canopy {

void Material::setColor(Color color) {
    if (!(color == color_)) {
        color_ = color;
        ++revision_;
    }
}

void Material::setMainPicture(AssetRef<Picture> picture) {
    // The stone sets its cracked picture every frame; only a real change counts.
    if (picture != mainPicture_) {
        mainPicture_ = std::move(picture);
        ++revision_;
    }
}

} // namespace canopy

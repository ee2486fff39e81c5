/*
 * Registers the image widget's fields and keeps its fill fraction in range.
 */
#include "platform/ui/Image.hpp"

#include "platform/data/AssetTraits.hpp"

#include <algorithm>

namespace canopy {

void Image::describe(TypeBuilder<Image>& t) {
    describeWidget(t);
    t.field("color", &Image::color_)
        .field("fillAmount", &Image::fillAmount_)
        .field("picture", &Image::picture_);
}

// Clamped on reading too, because describe registers the raw field, which can be set without
// setFillAmount.
float Image::fillAmount() const {
    return std::clamp(fillAmount_, 0.0f, 1.0f);
}

void Image::setFillAmount(float fraction) {
    fillAmount_ = std::clamp(fraction, 0.0f, 1.0f);
}

namespace {
const TypeRegistration<Image> registration("Image");
} // namespace

} // namespace canopy

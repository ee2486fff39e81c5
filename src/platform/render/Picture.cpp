/*
 * Describes a picture's data to the type registry, makes tinted pictures from code, and rejects
 * loaded ones whose tiling is not positive on both axes.
 */
#include "platform/render/Picture.hpp"

#include "platform/data/LoadError.hpp"
#include "platform/registry/TypeBuilder.hpp"

namespace canopy {

// Each number is the enumerator's value in PictureKind, so inserting a kind in the middle means
// renumbering here.
template <> const EnumInfo& enumInfo<PictureKind>() {
    static const EnumInfo info{"PictureKind",
                               {{"plain", 0},
                                {"bark", 1},
                                {"leaves", 2},
                                {"stone", 3},
                                {"crackedStone", 4},
                                {"grass", 5},
                                {"water", 6},
                                {"sand", 7},
                                {"wood", 8}}};
    return info;
}

void Picture::describe(TypeBuilder<Picture>& t) {
    t.field("kind", &Picture::kind_)
        .field("color", &Picture::color_)
        .field("file", &Picture::file_)
        .field("tiling", &Picture::tiling_);
}
namespace {
const TypeRegistration<Picture> registration("Picture");
} // namespace

std::shared_ptr<Picture> Picture::generated(PictureKind kind, Color color) {
    auto p = std::make_shared<Picture>();
    p->kind_ = kind;
    p->color_ = color;
    return p;
}

void Picture::onLoaded() {
    // Zero is refused as well as negative: a tiling of 4 by 0 throws, with this picture's path and
    // the field name.
    if (tiling_.x <= 0 || tiling_.y <= 0) {
        throw LoadError(path(), "tiling", "a picture repeats a positive number of times");
    }
}

} // namespace canopy

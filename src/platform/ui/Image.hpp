#pragma once
// An image widget: a tinted rectangle, or a picture (an icon, a star, a card's view) tinted by
// its colour, whose fill fraction (0 empty to 1 full) draws health and progress bars from the
// left. The fraction is kept within 0..1, so a bar lowered past empty reads empty. Depends on
// Widget and the render data's Picture.

#include "platform/render/Picture.hpp"
#include "platform/ui/Widget.hpp"

namespace canopy {

class Image : public Widget {
public:
    static void describe(TypeBuilder<Image>& t);

    const Color& color() const { return color_; }
    void setColor(Color color) { color_ = color; }
    float fillAmount() const;
    void setFillAmount(float fraction);
    /// The picture drawn over the rectangle; null: the plain colour.
    const AssetRef<Picture>& picture() const { return picture_; }

protected:
    void onCreate() override { setFillAmount(fillAmount_); }

private:
    Color color_;
    float fillAmount_ = 1;
    AssetRef<Picture> picture_;
};

} // namespace canopy

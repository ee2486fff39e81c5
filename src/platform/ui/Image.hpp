#pragma once
// An image widget: a tinted rectangle whose fill fraction (0 empty to 1 full) draws health
// and progress bars. The fraction is kept within 0..1, so a bar lowered past empty reads
// empty. Depends on Widget.

#include "platform/ui/Widget.hpp"

namespace canopy {

class Image : public Widget {
public:
    static void describe(TypeBuilder<Image>& t);

    const Color& color() const { return color_; }
    void setColor(Color color) { color_ = color; }
    float fillAmount() const;
    void setFillAmount(float fraction);

protected:
    void onCreate() override { setFillAmount(fillAmount_); }

private:
    Color color_;
    float fillAmount_ = 1;
};

} // namespace canopy

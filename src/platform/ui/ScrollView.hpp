#pragma once
// A horizontally scrolling view: the level selection's row of buttons. Its children are laid
// out in its content, which is `contentWidth` reference pixels wide (0: up to the furthest
// child, with as much room after it as before the first) and which the position moves from
// 0 (left end in view) to 1 (right end in view); the position is kept within that range.
// The Interface service lays it out, clips the content to the view and drags it.
// Depends on Widget.

#include "platform/ui/Widget.hpp"

namespace canopy {

class ScrollView : public Widget {
public:
    static void describe(TypeBuilder<ScrollView>& t);

    float horizontalNormalizedPosition() const;
    void setHorizontalNormalizedPosition(float position);
    float contentWidth() const { return contentWidth_; }
    void setContentWidth(float width) { contentWidth_ = width; }

protected:
    void onCreate() override { setHorizontalNormalizedPosition(horizontal_); }

private:
    float horizontal_ = 0;
    float contentWidth_ = 0;
};

} // namespace canopy

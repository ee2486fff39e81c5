#pragma once
// A horizontally scrolling view: the level selection's row of buttons. Its position runs
// from 0 (left end) to 1 (right end) and is kept within that range. Depends on Widget.

#include "platform/ui/Widget.hpp"

namespace canopy {

class ScrollView : public Widget {
public:
    static void describe(TypeBuilder<ScrollView>& t);

    float horizontalNormalizedPosition() const;
    void setHorizontalNormalizedPosition(float position);

protected:
    void onCreate() override { setHorizontalNormalizedPosition(horizontal_); }

private:
    float horizontal_ = 0;
};

} // namespace canopy

/*
 * Registers the scroll view's fields and keeps its position between 0 and 1.
 */
#include "platform/ui/ScrollView.hpp"

#include <algorithm>

namespace canopy {

void ScrollView::describe(TypeBuilder<ScrollView>& t) {
    describeWidget(t);
    t.field("horizontalNormalizedPosition", &ScrollView::horizontal_)
        .field("contentWidth", &ScrollView::contentWidth_);
}

float ScrollView::horizontalNormalizedPosition() const {
    // The registered field can be written without the setter, so reading clamps as well: 1.4 reads
    // as 1.
    return std::clamp(horizontal_, 0.0f, 1.0f);
}

void ScrollView::setHorizontalNormalizedPosition(float position) {
    horizontal_ = std::clamp(position, 0.0f, 1.0f);
}

namespace {
const TypeRegistration<ScrollView> registration("ScrollView");
} // namespace

} // namespace canopy

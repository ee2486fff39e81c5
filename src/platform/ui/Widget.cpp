#include "platform/ui/Widget.hpp"

namespace canopy {

void Widget::describe(TypeBuilder<Widget>& t) {
    describeWidget(t);
}

namespace {
const TypeRegistration<Widget> registration("Widget");
} // namespace

} // namespace canopy

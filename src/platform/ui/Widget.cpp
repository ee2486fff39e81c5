/*
 * Registers Widget and, when one is enabled while inLayout_ is still false, tells the Interface
 * service, if there is one, that its widgets changed.
 */
#include "platform/ui/Widget.hpp"

#include "platform/scene/Runtime.hpp"
#include "platform/ui/Interface.hpp"

namespace canopy {

void Widget::describe(TypeBuilder<Widget>& t) {
    describeWidget(t);
}

void Widget::onEnable() {
    if (!inLayout_) {
        if (auto* ui = runtime().findService<Interface>()) {
            ui->widgetsChanged();
        }
    }
}

namespace {
const TypeRegistration<Widget> registration("Widget");
} // namespace

} // namespace canopy

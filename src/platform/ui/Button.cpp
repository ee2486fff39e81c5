/*
 * Ties a click to its bindings synchronously: when click() returns true, every binding has been
 * tried, though some may have failed and left an error line instead.
 */
#include "platform/ui/Button.hpp"

#include "platform/scene/SceneObject.hpp"
#include "platform/ui/CallBindings.hpp"

namespace canopy {

void Button::describe(TypeBuilder<Button>& t) {
    describeWidget(t);
    t.field("interactable", &Button::interactable_).field("onClick", &Button::onClick_);
}

bool Button::click() {
    if (!clickable()) {
        return false;
    }
    runCallBindings(runtime(), onClick_, object().path());
    return true;
}

namespace {
const TypeRegistration<Button> registration("Button");
} // namespace

} // namespace canopy

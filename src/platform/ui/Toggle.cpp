/*
 * Registers the toggle's fields and sends clicks through setIsOn(), so both run the bindings.
 */
#include "platform/ui/Toggle.hpp"

#include "platform/scene/SceneObject.hpp"
#include "platform/ui/CallBindings.hpp"

namespace canopy {

void Toggle::describe(TypeBuilder<Toggle>& t) {
    describeWidget(t);
    t.field("isOn", &Toggle::isOn_)
        .field("interactable", &Toggle::interactable_)
        .field("onValueChanged", &Toggle::onValueChanged_);
}

void Toggle::setIsOn(bool on) {
    if (isOn_ == on) {
        return;
    }
    // Stored before the bindings run, so they read the new state, and one that sets the same state
    // again returns at once.
    isOn_ = on;
    runCallBindings(runtime(), onValueChanged_, object().path());
}

bool Toggle::click() {
    if (!clickable()) {
        return false;
    }
    setIsOn(!isOn_);
    return true;
}

namespace {
const TypeRegistration<Toggle> registration("Toggle");
} // namespace

} // namespace canopy

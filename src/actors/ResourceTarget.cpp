/*
 * Keeps a resource's health and its slider in step as blows land and as the player enters or
 * leaves the trigger.
 */
#include "actors/ResourceTarget.hpp"

#include "platform/physics/Collider.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/scene/SceneObject.hpp"
#include "platform/ui/Slider.hpp"

#include <string>

namespace canopy {

void ResourceTarget::takeBlow() {
    if (Slider* slider = healthVal.get()) {
        // Tests the value before the point comes off: at 2 the slider stays shown and is set to 1,
        // at 1 it hides and is set to 0. Health drops even when there is no slider.
        slider->object().setActive(slider->value() > 1);
        slider->setValue(slider->value() - 1);
    }
    health -= 1;
}

void ResourceTarget::onTriggerEnter(Collider& other) {
    // The player stepping in sets the slider to the health.
    if (other.object().compareTag("Player")) {
        healthVal->setValue(static_cast<float>(health));
    }
}

void ResourceTarget::onTriggerExit(Collider& other) {
    if (other.object().compareTag("Player")) {
        healthVal->object().setActive(false);
    }
}

void ResourceTarget::countDown(CounterManager::Counted what, std::string_view typeName) {
    if (!CounterManager::counted(what)) {
        runtime().log().error(std::string(typeName) + " on " + object().path() +
                              ": no CounterManager");
    }
}

} // namespace canopy

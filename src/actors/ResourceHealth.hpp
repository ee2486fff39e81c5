#pragma once
// What a tree and a stone do alike: their health slider follows the player in and out of
// their trigger, and the one felled or broken counts for the level's objectives through
// CounterManager (a line in the log names the resource when the scene has none).

#include "missions/CounterManager.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/scene/SceneObject.hpp"
#include "platform/ui/Slider.hpp"

#include <string>

namespace canopy {

/// The player stepping in sets the slider to `health`.
inline void showResourceHealth(const Collider& other, Slider& bar, int health) {
    if (other.object().compareTag("Player")) {
        bar.setValue(static_cast<float>(health));
    }
}

/// The player stepping out hides the slider.
inline void hideResourceHealth(const Collider& other, Slider& bar) {
    if (other.object().compareTag("Player")) {
        bar.object().setActive(false);
    }
}

/// Tells the level's CounterManager that `resource` (its counter already raised) is down.
inline void countResourceDown(Component& resource, const std::string& typeName) {
    if (CounterManager::instance) {
        CounterManager::instance->TreeDownCounter();
    } else {
        resource.runtime().log().error(typeName + " on " + resource.object().path() +
                                       ": no CounterManager");
    }
}

} // namespace canopy

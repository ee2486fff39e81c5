#pragma once
// What a tree and a stone share: the health the player's blows take and its slider, which
// follows the player in and out of the trigger, and the count for the level's objectives
// once the resource is down (a line in the log names it when the scene has no counters).
// Not a type of its own: each resource registers these fields under its own names.

#include "missions/CounterManager.hpp"
#include "platform/core/Ref.hpp"
#include "platform/scene/Component.hpp"

#include <string_view>

namespace canopy {

class Slider;

class ResourceTarget : public Component {
public:
    Ref<Slider> healthVal;
    int health = 5;

    /// One blow of the player's weapon: a point off the health and off the slider, which
    /// hides once it shows 1 or less.
    void takeBlow();

protected:
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    /// Counts the resource, felled or broken, for the level's objectives.
    void countDown(CounterManager::Counted what, std::string_view typeName);
};

} // namespace canopy

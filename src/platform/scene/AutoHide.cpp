/*
 * Starts a countdown at each activation and hides the object when the latest one ends.
 */
#include "platform/scene/AutoHide.hpp"

#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/SceneObject.hpp"

namespace canopy {

void AutoHide::describe(TypeBuilder<AutoHide>& t) {
    t.fields<&AutoHide::seconds>();
}

void AutoHide::onEnable() {
    startRoutine(hideLater(++activations_));
}

Routine AutoHide::hideLater(std::uint64_t activation) {
    co_await waitSeconds(seconds);
    // Re-enabling the component leaves an older countdown running: number 1 wakes, finds 2, and
    // does nothing.
    if (activation == activations_) {
        object().setActive(false);
    }
}

namespace {
const TypeRegistration<AutoHide> registration("AutoHide");
} // namespace

} // namespace canopy

/*
 * Passes a look-at point and weight to the Animator on the same object during the IK pass; the
 * weight is clamped both when set and when read, because the registered field can be filled
 * without the setter.
 */
#include "platform/animation/HeadLook.hpp"

#include "platform/animation/Animator.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/SceneObject.hpp"

#include <algorithm>

namespace canopy {

void HeadLook::describe(TypeBuilder<HeadLook>& t) {
    using H = HeadLook;
    t.field("lookAtWeight", &H::lookAtWeight_)
        .field("lookAtPosition", &H::lookAtPosition_)
        .operations<&H::setLookAtWeight, &H::setLookAtPosition>();
}

namespace {
const TypeRegistration<HeadLook> registration("HeadLook");
} // namespace

float HeadLook::lookAtWeight() const {
    return std::clamp(lookAtWeight_, 0.0f, 1.0f);
}

void HeadLook::setLookAtWeight(float weight) {
    lookAtWeight_ = std::clamp(weight, 0.0f, 1.0f);
}

// Runs on each pass because the Animator's goals are cleared before it. It sends lookAtWeight(),
// not the raw field, so an out-of-range loaded value is clamped.
void HeadLook::onInverseKinematics(int /*layer*/) {
    if (Animator* animator = object().getComponent<Animator>()) {
        animator->setLookAtPosition(lookAtPosition_);
        animator->setLookAtWeight(lookAtWeight());
    }
}

} // namespace canopy

/*
 * Finds the Animator on its own object at the start and, in each inverse-kinematics callback,
 * gives it the weights, position and rotation for each hand whose object is set. The weights are
 * registered fields, and the check in describe() reports a hand object that has no attachment
 * point.
 */
#include "player/IKHands.hpp"

#include "platform/animation/Animator.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/Transform.hpp"

namespace canopy {

void IKHands::describe(TypeBuilder<IKHands>& t) {
    using H = IKHands;
    t.fields<&H::leftHandObj, &H::rightHandObj, &H::attachLeft, &H::attachRight,
             &H::leftHandPositionWeight, &H::leftHandRotationWeight, &H::rightHandPositionWeight,
             &H::rightHandRotationWeight, &H::animator>()
        .check([](const H& h) -> std::string {
            // A pinned hand needs a point to go to.
            if (h.leftHandObj && !h.attachLeft) {
                return "IKHands.attachLeft is empty while leftHandObj is set";
            }
            if (h.rightHandObj && !h.attachRight) {
                return "IKHands.attachRight is empty while rightHandObj is set";
            }
            return "";
        });
}

void IKHands::onStart() {
    animator = object().getComponent<Animator>();
}

void IKHands::onInverseKinematics(int /*layer*/) {
    if (!animator) {
        return;
    }
    const auto pin = [this](IKGoal goal, const Ref<SceneObject>& point, float position,
                            float rotation) {
        // A null point leaves this goal untouched, so neither its weights nor its target are
        // written.
        if (!point) {
            return;
        }
        animator->setIKPositionWeight(goal, position);
        animator->setIKRotationWeight(goal, rotation);
        // Read again in each callback, so the hand follows an attachment point that moves.
        animator->setIKPosition(goal, point->transform().position());
        animator->setIKRotation(goal, point->transform().rotation());
    };
    if (leftHandObj) {
        pin(IKGoal::LeftHand, attachLeft, leftHandPositionWeight, leftHandRotationWeight);
    }
    if (rightHandObj) {
        pin(IKGoal::RightHand, attachRight, rightHandPositionWeight, rightHandRotationWeight);
    }
}

namespace {
const TypeRegistration<IKHands> registration("IKHands");
} // namespace

} // namespace canopy

#pragma once
// Pins the character's hands to attachment points in the animator's inverse-kinematics
// pass, so a hand stays on the grip of a held object whatever the animation does.

#include "platform/core/Ref.hpp"
#include "platform/scene/Component.hpp"

namespace canopy {

class Animator;

class IKHands : public Component {
public:
    static void describe(TypeBuilder<IKHands>& t);

    Ref<SceneObject> leftHandObj;
    Ref<SceneObject> rightHandObj;
    Ref<SceneObject> attachLeft;
    Ref<SceneObject> attachRight;
    float leftHandPositionWeight = 0;
    float leftHandRotationWeight = 0;
    float rightHandPositionWeight = 0;
    float rightHandRotationWeight = 0;

protected:
    void onStart() override;
    void onInverseKinematics(int layer) override;

private:
    Ref<Animator> animator;
};

} // namespace canopy

#pragma once
// Turns a character's head toward a point: a look-at weight from 0 to 1 (0 leaves the
// animation's own head) and a target position. In the IK pass it hands both to the Animator
// on its object, if there is one. Depends on the scene model and the Animator.

#include "platform/math/Vector3.hpp"
#include "platform/scene/Component.hpp"

namespace canopy {

class HeadLook : public Component {
public:
    static void describe(TypeBuilder<HeadLook>& t);

    float lookAtWeight() const;
    /// Clamped to 0..1, so a caller may fade by adding steps without checking the ends.
    void setLookAtWeight(float weight);
    Vector3 lookAtPosition() const { return lookAtPosition_; }
    void setLookAtPosition(Vector3 position) { lookAtPosition_ = position; }

protected:
    void onInverseKinematics(int layer) override;

private:
    float lookAtWeight_ = 0; // A scene file may write any value; reads clamp it.
    Vector3 lookAtPosition_;
};

} // namespace canopy

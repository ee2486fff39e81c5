#pragma once
// Our engine has no skeletal animation, so a swing moves the character's weapon holder: on
// the animation event SwingOut the "Weapons" child reaches `reach` forward, on SwingBack it
// returns. A shown weapon's trigger volume stays live in between and at rest, so walking an
// armed weapon into a tree still strikes it, and reaching out strikes what the weapon already
// touches (see SwordAttack). A swing cut short (a hit, a roll) never raises
// SwingBack, so the holder also returns as soon as the animator leaves the swinging state.

#include "platform/core/Ref.hpp"
#include "platform/math/Vector3.hpp"
#include "platform/scene/Component.hpp"

#include <string>

namespace canopy {

class Animator;

class WeaponSwing : public Component {
public:
    static void describe(TypeBuilder<WeaponSwing>& t);

    float reach = 0.6f;

    void SwingOut();
    void SwingBack();

protected:
    void onCreate() override;
    void onUpdate() override;

private:
    void strikeWhatTheWeaponsTouch();

    Ref<SceneObject> holder_;
    Ref<Animator> animator_;
    Vector3 rest_;
    std::string swingState_; // The animator state that swung out; empty while at rest.
};

} // namespace canopy

#pragma once
// Our engine has no skeletal animation, so a swing moves the character's weapon holder: on
// the animation event SwingOut the "Weapons" child reaches `reach` forward, on SwingBack it
// returns. A shown weapon's trigger volume stays live in between and at rest, so walking an
// armed weapon into a tree still strikes it.

#include "platform/core/Ref.hpp"
#include "platform/math/Vector3.hpp"
#include "platform/scene/Component.hpp"

namespace canopy {

class WeaponSwing : public Component {
public:
    static void describe(TypeBuilder<WeaponSwing>& t);

    float reach = 0.6f;

    void SwingOut();
    void SwingBack();

protected:
    void onCreate() override;

private:
    Ref<SceneObject> holder_;
    Vector3 rest_;
};

} // namespace canopy

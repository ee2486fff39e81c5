#pragma once
// What a weapon pick-up zone hands its weapon to: the player's weapon manager, which sits
// above the missions. The zone looks it up on the character it is part of, as the enemy
// weapons find the player's damage receiver, so the missions never include the player.

#include "platform/scene/SceneObject.hpp"

namespace canopy {

class WeaponReceiver {
public:
    virtual ~WeaponReceiver() = default;
    /// Equip the knife if owned, else the next owned weapon.
    virtual void KnifeUnlocked() = 0;
    /// Equip the sword if owned, else the next owned weapon.
    virtual void SwordUnlocked() = 0;

    /// The receiver on `object` or on its nearest parent that has one; null when none has.
    static WeaponReceiver* findInParents(const SceneObject& object) {
        return object.getComponentInParent<WeaponReceiver>();
    }
};

} // namespace canopy

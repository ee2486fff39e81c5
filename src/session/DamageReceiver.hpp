#pragma once
// What enemy spears and projectiles hurt: anything on the player's character that takes
// damage. The weapons look it up on the struck collider's object or its nearest parent, so
// they never depend on which component plays the player. It sits here, below the actors
// that strike and the player that is struck, so neither folder includes the other for it.

#include "platform/scene/SceneObject.hpp"

namespace canopy {

class DamageReceiver {
public:
    virtual ~DamageReceiver() = default;
    virtual void DamageHealth(float damage) = 0;

    /// The receiver on `object` or on its nearest parent that has one; null when none has.
    static DamageReceiver* findInParents(const SceneObject& object) {
        return object.getComponentInParent<DamageReceiver>();
    }
};

} // namespace canopy

#pragma once
// The player's knife, sword or spear: the first collider to enter the weapon's trigger
// volume while a blow is armed consumes the blow. A tree or a stone loses a point of
// health, an enemy takes 30 damage, anything else just disarms.

#include "platform/math/Vector3.hpp"
#include "platform/scene/Component.hpp"

namespace canopy {

class SwordAttack : public Component {
public:
    static void describe(TypeBuilder<SwordAttack>& t);

    static constexpr float kEnemyDamage = 30;

    // Never read or written: kept for the scenes that set them.
    Vector3 fwd;
    bool hit = false;

    void SwordAttacking() {}
    void DeactivateParticle() {}

protected:
    void onTriggerEnter(Collider& other) override;

private:
    /// One point off a tree's or stone's health and slider; its first child shows the hit.
    template <class Target> void strike(SceneObject& struck);
    void missing(const SceneObject& struck, const char* component);
};

} // namespace canopy

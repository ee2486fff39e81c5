#pragma once
// The player's knife, sword or spear: the first collider to enter the weapon's trigger
// volume while a blow is armed consumes the blow. A tree or a stone loses a point of
// health, an enemy takes 30 damage, anything else just disarms. A target already inside the
// volume when the blow is armed enters it no more, so the swing's reaching out strikes the
// target the volume touches then: once a swing, whatever the body did meanwhile. Anything
// else it touches already (a wall, the ground) was met as it came in and spends no blow.

#include "platform/core/Ref.hpp"
#include "platform/math/Vector3.hpp"
#include "platform/scene/Component.hpp"

#include <vector>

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
    /// The swing has reached out (WeaponSwing's SwingOut): a blow still armed meets the trees,
    /// stones and enemies the volume touches, in the order they were touched.
    void swingReached();

protected:
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    void onDisable() override;

private:
    /// A tree, a stone or an enemy: what a blow strikes.
    static bool isTarget(const SceneObject& o);
    /// What a blow does to a collider it meets: strikes a target or disarms.
    void meet(Collider& other);
    /// One point off a tree's or stone's health and slider; its first child shows the hit.
    template <class Target> void strike(SceneObject& struck);
    void missing(const SceneObject& struck, const char* component);

    std::vector<Ref<Collider>> touching_; // Inside the volume now, in the order they entered.
};

} // namespace canopy

#pragma once
// The player's character's health: each damaging contact shows the damage overlay and the
// blood, lowers the health and its bar and plays the hit reaction, which locks the character
// for a moment and pushes it; a contact at no health left kills, and three seconds later the
// level is failed. The hit reaction also serves the debug button, a parried blow and the
// action panel. Part of TamarindController.

#include "platform/core/Ref.hpp"
#include "platform/math/Vector3.hpp"
#include "platform/time/Routine.hpp"
#include "player/CharacterPart.hpp"

namespace canopy {

class GameManager;
class Image;
class SceneObject;

class CharacterHealth : public CharacterPart {
public:
    using CharacterPart::CharacterPart;

    static constexpr double kFailSeconds = 3.0;
    static constexpr float kImpulseScale = 10.0f;

    bool isDead = false;
    bool isKnockback = false;
    float knockbackMultiplier = 1;
    float maxHealth = 100;
    float currentHealth = 100;
    float health = 0; // The bar's share the last blow took: damage / 100.
    Ref<GameManager> mGameManager;
    Ref<Image> healthBar;
    Ref<Image> DamagePlayer;
    Ref<SceneObject> bloodSplash;

    void DamageHealth(float damage);
    void GetHit();
    void _Knockback(Vector3 knockDirection, int knockBackAmount, int variableAmount);
    void _KnockbackForce(Vector3 knockDirection, int knockBackAmount, int variableAmount);
    void _Death();
    void _Revive();
    /// The delayed failure after a death: nothing once the level has ended.
    void failed();

private:
    void showWound(float damage);
    Routine runKnockback(Vector3 direction, int amount, int variation);
    Routine runKnockbackForce(Vector3 direction, int amount, int variation);
    Routine runDeath();
    Routine runRevive();
};

} // namespace canopy

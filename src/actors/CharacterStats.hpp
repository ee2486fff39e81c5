#pragma once
// An enemy's health: each hit lowers it and the health bar, shows the blood and plays the
// hit reaction; at zero the enemy stops, and 3 seconds later its kill is counted for the
// level's objectives and it is removed.

#include "platform/core/Ref.hpp"
#include "platform/scene/Component.hpp"

namespace canopy {

class EnemyAiController;
class Image;

class CharacterStats : public Component {
public:
    static void describe(TypeBuilder<CharacterStats>& t);

    static constexpr float kBarHealth = 100; // Health points of one full bar.
    static constexpr double kRemovalSeconds = 3.0;

    float maxHealth = 100;
    Ref<SceneObject> BloodSplash;
    Ref<Image> healthBar;
    Ref<SceneObject> animal;

    float getCurrentHealth() const { return currentHealth; }

    void TakeDamage(float damage);
    virtual void Die();
    void destroyGameObject();

protected:
    void onCreate() override;

private:
    float currentHealth = 0;
    float health = 0;
    Ref<EnemyAiController> enemyAiController;
};

} // namespace canopy

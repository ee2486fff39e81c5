/*
 * Turns each hit into a shorter health bar, a blood object switched on and an animator trigger,
 * then handles death in two stages. TakeDamage calls Die once currentHealth is zero or below; Die
 * disables the collider, sets the AI's isdead flag and schedules destroyGameObject. That last step
 * reports the kill to both counters before it destroys the object.
 */
#include "actors/CharacterStats.hpp"

#include "actors/EnemyAiController.hpp"
#include "missions/CounterManager.hpp"
#include "missions/EnemyWaveCounter.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/ui/Image.hpp"

namespace canopy {

void CharacterStats::describe(TypeBuilder<CharacterStats>& t) {
    using C = CharacterStats;
    t.fields<&C::maxHealth, &C::currentHealth>()
        .requiredFields<&C::BloodSplash, &C::healthBar>()
        .fields<&C::health, &C::animal, &C::enemyAiController>()
        .operations<&C::TakeDamage, &C::Die, &C::destroyGameObject>()
        .needsComponents<EnemyAiController, Collider>();
}

void CharacterStats::onCreate() {
    currentHealth = maxHealth;
    enemyAiController = object().getComponent<EnemyAiController>();
}

void CharacterStats::TakeDamage(float damage) {
    // The hit as a share of the bar, not the health left: 25 damage gives 25 / 100 = 0.25, so a
    // full bar drops to 0.75.
    health = damage / kBarHealth;
    currentHealth -= damage;
    healthBar->setFillAmount(healthBar->fillAmount() - health);
    BloodSplash->setActive(true);
    enemyAiController->animation->setTrigger("isHit");
    if (currentHealth <= 0) {
        Die();
    }
}

void CharacterStats::Die() {
    if (auto* collider = object().getComponent<Collider>()) {
        collider->setEnabled(false);
    }
    enemyAiController->isdead = true;
    invoke("destroyGameObject", kRemovalSeconds);
}

void CharacterStats::destroyGameObject() {
    if (!CounterManager::counted(CounterManager::Counted::Enemy)) {
        runtime().log().error("CharacterStats on " + object().path() + ": no CounterManager");
    }
    // A scene without a wave counter is accepted silently, unlike a missing CounterManager, which
    // is logged.
    if (EnemyWaveCounter* waves = runtime().findComponent<EnemyWaveCounter>()) {
        waves->countDeath();
    }
    runtime().destroy(object());
}

namespace {
const TypeRegistration<CharacterStats> registration("CharacterStats");
} // namespace

} // namespace canopy

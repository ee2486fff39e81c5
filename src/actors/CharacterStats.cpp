/*
 * Turns hits on an enemy into health loss, visible feedback and finally a counted removal.
 * TakeDamage applies a hit and calls Die once the health is used up. Die flags the
 * EnemyAiController on the same object, whose next update then takes its death branch, and
 * schedules destroyGameObject, which updates the class-wide kill counters before the object goes.
 */
#include "actors/CharacterStats.hpp"

#include "actors/EnemyAiController.hpp"
#include "missions/CounterManager.hpp"
#include "missions/EnemyCOunter.hpp"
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
    // The bar works in fractions of kBarHealth: a hit of 25 gives 25 / 100 = 0.25, so a full bar
    // drops to 0.75 while currentHealth goes from 100 to 75.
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
    // Raised first, so that TreeDownCounter runs with this kill already included.
    CounterManager::enemyCounter += 1;
    if (CounterManager::instance) {
        CounterManager::instance->TreeDownCounter();
    } else {
        runtime().log().error("CharacterStats on " + object().path() + ": no CounterManager");
    }
    countForWaves();
    runtime().destroy(object());
}

void CharacterStats::countForWaves() {
    // Without an EnemyCOunter in the scene the wave counter stays untouched.
    EnemyCOunter* waves = runtime().findComponent<EnemyCOunter>();
    if (!waves) {
        return;
    }
    EnemyCOunter::Counter += 1;
    // Each removal brings in the next group.
    EnemyCOunter::ActivateEnemy = true;
    waves->EnemiesDeathCounter();
}

namespace {
const TypeRegistration<CharacterStats> registration("CharacterStats");
} // namespace

} // namespace canopy

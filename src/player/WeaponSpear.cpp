/*
 * Turns trigger contacts into damage, gated by the state of the enemy that holds the spear.
 * onStart looks that enemy up among the parents, and it must be found before a contact with the
 * player is handled. hurtPlayer then passes the damage on to the struck object's receiver.
 */
#include "player/WeaponSpear.hpp"

#include "actors/EnemyAiController.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/Runtime.hpp"
#include "player/DamageReceiver.hpp"

namespace canopy {

void WeaponSpear::describe(TypeBuilder<WeaponSpear>& t) {
    using W = WeaponSpear;
    t.fields<&W::damagePlayer, &W::enemyAiController>()
        .needsComponentsInParents<EnemyAiController>();
}

void WeaponSpear::onStart() {
    enemyAiController = object().getComponentInParent<EnemyAiController>();
}

void WeaponSpear::onTriggerEnter(Collider& other) {
    SceneObject& struck = other.object();
    // isattacking and isAttack are separate flags: the first admits the hit, the second is cleared
    // by it. A player touched while isattacking is false matches neither branch, so nothing
    // changes.
    if (struck.compareTag("Player") && enemyAiController->isattacking) {
        enemyAiController->isAttack = false;
        hurtPlayer(struck);
        return;
    }
    // Read from the last created enemy, not from this spear's holder; with no enemy left it
    // reads as not attacking.
    const Ref<EnemyAiController>& last = EnemyAiController::instance;
    if (!struck.compareTag("Player") && last && last->isAttack) {
        enemyAiController->isAttack = false;
    }
}

void WeaponSpear::hurtPlayer(SceneObject& struck) {
    if (DamageReceiver* receiver = DamageReceiver::findInParents(struck)) {
        receiver->DamageHealth(static_cast<float>(damagePlayer));
    } else {
        // Logged on each such hit, with no once-only flag.
        runtime().log().error("WeaponSpear on " + object().path() + ": " + struck.path() +
                              " takes no damage");
    }
}

namespace {
const TypeRegistration<WeaponSpear> registration("WeaponSpear");
} // namespace

} // namespace canopy

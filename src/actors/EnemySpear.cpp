/*
 * Sorts what enters the spear's trigger by the Player tag and by the holder's attack flags. A
 * player met while isattacking is set loses damagePlayer through hurtPlayer; a player met at other
 * times is ignored. Contact with anything else hurts nothing but can still clear the holder's
 * isAttack.
 */
#include "actors/EnemySpear.hpp"

#include "actors/EnemyAiController.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/Runtime.hpp"
#include "session/DamageReceiver.hpp"

namespace canopy {

void EnemySpear::describe(TypeBuilder<EnemySpear>& t) {
    using W = EnemySpear;
    t.fields<&W::damagePlayer, &W::enemyAiController>()
        .needsComponentsInParents<EnemyAiController>();
}

void EnemySpear::onStart() {
    // Overwrites whatever the registered field held with the controller found from this object
    // upwards, so the trigger handler works on the spear's own holder.
    enemyAiController = object().getComponentInParent<EnemyAiController>();
}

void EnemySpear::onTriggerEnter(Collider& other) {
    SceneObject& struck = other.object();
    if (struck.compareTag("Player") && enemyAiController->isattacking) {
        enemyAiController->isAttack = false;
        hurtPlayer(struck);
        return;
    }
    if (struck.compareTag("Player")) {
        return;
    }
    // Read from the last created enemy, not from this spear's holder; with that enemy gone it
    // reads as not attacking.
    const Ref<EnemyAiController>& last = EnemyAiController::instance;
    if (!last) {
        // One report per spear: the flag stays set, so later contacts return without filling the
        // log.
        if (!reportedNoInstance) {
            reportedNoInstance = true;
            runtime().log().error("WeaponSpear on " + object().path() +
                                  ": no EnemyAiController.instance");
        }
        return;
    }
    if (last->isAttack) {
        enemyAiController->isAttack = false;
    }
}

void EnemySpear::hurtPlayer(SceneObject& struck) {
    // The receiver is searched for from the struck object upwards, so the collider that was hit
    // need not carry it itself.
    if (DamageReceiver* receiver = DamageReceiver::findInParents(struck)) {
        receiver->DamageHealth(static_cast<float>(damagePlayer));
    } else {
        runtime().log().error("WeaponSpear on " + object().path() + ": " + struck.path() +
                              " takes no damage");
    }
}

namespace {
const TypeRegistration<EnemySpear> registration("WeaponSpear");
} // namespace

} // namespace canopy

/*
 * Spends an armed blow on what the weapon's volume meets. Colliders are remembered as they enter
 * and met at once; when the swing reaches out, the remembered trees, stones and enemies are met
 * again if the blow is still armed. Both paths end in meet(). The armed state belongs to
 * TamarindController, not to this component, so the first collider to disarm it ends the blow for
 * the rest.
 */
#include "player/SwordAttack.hpp"

#include "actors/CharacterStats.hpp"
#include "actors/StoneManager.hpp"
#include "actors/TreeManager.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/Runtime.hpp"
#include "player/TamarindController.hpp"

namespace canopy {

void SwordAttack::describe(TypeBuilder<SwordAttack>& t) {
    using S = SwordAttack;
    t.fields<&S::fwd, &S::hit>().operations<&S::SwordAttacking, &S::DeactivateParticle>();
}

void SwordAttack::onTriggerEnter(Collider& other) {
    // Remembered whether or not a blow is armed, so that a swing armed later can still find it.
    touching_.emplace_back(&other);
    meet(other);
}

void SwordAttack::onTriggerExit(Collider& other) {
    std::erase_if(touching_, [&](const Ref<Collider>& c) { return c.get() == &other; });
}

void SwordAttack::onDisable() {
    // Hidden, the volume leaves the world; shown again, it enters afresh.
    touching_.clear();
}

void SwordAttack::swingReached() {
    // The loop walks a copy, so an enter, exit or disable set off by a strike cannot invalidate
    // it. The null test below skips a collider whose reference has become empty.
    for (const Ref<Collider>& touched : std::vector<Ref<Collider>>(touching_)) {
        if (!TamarindController::blowArmed()) {
            return;
        }
        if (touched && isTarget(touched->object())) {
            meet(*touched);
        }
    }
}

bool SwordAttack::isTarget(const SceneObject& o) {
    return o.compareTag("Tree") || o.compareTag("Stone") || o.compareTag("Enemy");
}

void SwordAttack::meet(Collider& other) {
    SceneObject& struck = other.object();
    // The blow is read afresh for each tag: a strike disarms it.
    if (struck.compareTag("Tree") && TamarindController::blowArmed()) {
        strike<TreeManager>(struck);
    }
    if (struck.compareTag("Stone") && TamarindController::blowArmed()) {
        strike<StoneManager>(struck);
    }
    // Read after the tree and stone strikes: if one of them has disarmed the blow, this is false
    // and neither branch below runs.
    const bool armedAtEnemy = TamarindController::blowArmed();
    if (struck.compareTag("Enemy") && armedAtEnemy) {
        TamarindController::disarmBlow();
        if (CharacterStats* stats = struck.getComponent<CharacterStats>()) {
            stats->TakeDamage(kEnemyDamage);
        } else {
            missing(struck, "CharacterStats");
        }
        return;
    }
    // A wall gets here only by entering, as swingReached() lets nothing but targets through.
    if (armedAtEnemy && !struck.compareTag("Stone") && !struck.compareTag("Tree") &&
        !struck.compareTag("Enemy")) {
        TamarindController::disarmBlow();
    }
}

template <class Target> void SwordAttack::strike(SceneObject& struck) {
    if (struck.childCount() > 0) {
        struck.child(0).setActive(true);
    }
    // Disarmed before the component is looked up, so a target without one still costs the blow.
    TamarindController::disarmBlow();
    Target* target = struck.getComponent<Target>();
    if (!target) {
        missing(struck, std::is_same_v<Target, TreeManager> ? "TreeManager" : "StoneManager");
        return;
    }
    target->takeBlow();
}

void SwordAttack::missing(const SceneObject& struck, const char* component) {
    runtime().log().error("SwordAttack on " + object().path() + ": " + struck.path() + " has no " +
                          component);
}

namespace {
const TypeRegistration<SwordAttack> registration("SwordAttack");
} // namespace

} // namespace canopy

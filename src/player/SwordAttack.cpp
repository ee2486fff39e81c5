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
    SceneObject& struck = other.object();
    bool& armed = TamarindController::cuttingTree;
    if (struck.compareTag("Tree") && armed) {
        strike<TreeManager>(struck);
    }
    if (struck.compareTag("Stone") && armed) {
        strike<StoneManager>(struck);
    }
    const bool armedAtEnemy = armed;
    if (struck.compareTag("Enemy") && armed) {
        armed = false;
        if (CharacterStats* stats = struck.getComponent<CharacterStats>()) {
            stats->TakeDamage(kEnemyDamage);
        } else {
            missing(struck, "CharacterStats");
        }
        return;
    }
    if (armedAtEnemy && !struck.compareTag("Stone") && !struck.compareTag("Tree") &&
        !struck.compareTag("Enemy")) {
        armed = false;
    }
}

template <class Target> void SwordAttack::strike(SceneObject& struck) {
    if (struck.childCount() > 0) {
        struck.child(0).setActive(true);
    }
    TamarindController::cuttingTree = false;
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

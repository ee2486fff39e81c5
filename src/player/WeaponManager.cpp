/*
 * Chooses which hand weapon the character holds and keeps the on-screen button's place in its
 * cycle. Each Unlocked method checks the shop's ownership and, when its weapon is not owned,
 * passes control to the next, so a request ends with a weapon handed over or with empty hands. The
 * member press carries the cycle's position between calls.
 */
#include "player/WeaponManager.hpp"

#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/Runtime.hpp"
#include "player/TamarindController.hpp"
#include "session/PlayerPositionManager.hpp"
#include "shop/ObjectLockManager.hpp"

namespace canopy {

void WeaponManager::describe(TypeBuilder<WeaponManager>& t) {
    using W = WeaponManager;
    t.fields<&W::tamarindController, &W::press>()
        .classFields<&W::instance>()
        .operations<&W::KnifeUnlocked, &W::SwordUnlocked, &W::SpearUnlocked, &W::Unweapon,
                    &W::MiddlePressed, &W::switchingWeapon>();
}

void WeaponManager::onCreate() {
    instance = Ref<WeaponManager>(this);
}

void WeaponManager::onStart() {
    tamarindController = object().getComponent<TamarindController>();
    const int level = PlayerPositionManager::currentLevel;
    // Levels count from zero here, so 0, 2, 5 and 6 are the first, third, sixth and seventh.
    if (level == 0 || level == 2 || level == 5 || level == 6) {
        Unweapon();
    } else {
        KnifeUnlocked();
    }
}

bool WeaponManager::hasController() {
    if (tamarindController) {
        return true;
    }
    if (!reported_) {
        reported_ = true;
        runtime().log().error("WeaponManager on " + object().path() +
                              ": no TamarindController to arm");
    }
    return false;
}

void WeaponManager::handTo(int weaponNumber) {
    if (hasController()) {
        tamarindController->weapons().weaponHandler(weaponNumber);
    }
}

void WeaponManager::KnifeUnlocked() {
    // Equipping by any route counts as the first press, so the button's next press asks for the
    // sword.
    press = 1;
    if (ObjectLockManager::owns(ObjectLockManager::kKnife)) {
        handTo(kKnife);
    } else {
        SwordUnlocked();
    }
}

void WeaponManager::SwordUnlocked() {
    if (ObjectLockManager::owns(ObjectLockManager::kSword)) {
        handTo(kSword);
    } else {
        SpearUnlocked();
    }
}

void WeaponManager::SpearUnlocked() {
    if (ObjectLockManager::owns(ObjectLockManager::kSpear)) {
        handTo(kSpear);
    } else {
        Unweapon();
    }
}

void WeaponManager::Unweapon() {
    if (hasController()) {
        tamarindController->weapons().RelaxPlayer();
    }
    press = 0;
}

void WeaponManager::MiddlePressed() {
    const int p = press;
    // Stored ahead of the switch because the handlers may overwrite it: with press at 3 this
    // stores 4, then Unweapon puts it back to 0 and the next press starts at the knife.
    press = p + 1;
    switch (p) {
    case 0:
        KnifeUnlocked();
        break;
    case 1:
        SwordUnlocked();
        break;
    case 2:
        SpearUnlocked();
        break;
    case 3:
        Unweapon();
        break;
    default:
        break;
    }
}

namespace {
const TypeRegistration<WeaponManager> registration("WeaponManager");
} // namespace

} // namespace canopy

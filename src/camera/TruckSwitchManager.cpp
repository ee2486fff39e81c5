#include "camera/TruckSwitchManager.hpp"

#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/Runtime.hpp"

namespace canopy {

namespace {

/// Alive and not on its way out at the end of this frame.
SceneObject* present(const Ref<SceneObject>& ref) {
    SceneObject* o = ref.get();
    return o && !o->isDestroyRequested() ? o : nullptr;
}

} // namespace

void TruckSwitchManager::describe(TypeBuilder<TruckSwitchManager>& t) {
    using T = TruckSwitchManager;
    t.requiredFields<&T::p1, &T::p3, &T::p4, &T::CarCam, &T::btn6x, &T::btn4x, &T::streeing,
                     &T::btns, &T::tlit>()
        .fields<&T::isPoweredUP, &T::isStreering>()
        .classFields<&T::SELECTED_TRUCK>()
        .operations<&T::switchManager, &T::nowInP1, &T::nowInP3, &T::nowInP4, &T::useStreeingNow,
                    &T::useBTNnow, &T::useTiltNow, &T::toggleControls, &T::changePower>();
}

void TruckSwitchManager::onStart() {
    switchManager(SELECTED_TRUCK);
    btn4x->setActive(false);
    CarCam->setActive(true);
}

void TruckSwitchManager::switchManager(int levelNumber) {
    switch (levelNumber) {
    case 0:
        nowInP1();
        break;
    case 1:
        nowInP3();
        break;
    case 2:
        nowInP4();
        break;
    default:
        break; // Outside the carousel: the vehicles stay as the scene placed them.
    }
}

void TruckSwitchManager::nowInP1() {
    keepOnly(p1, p3, p4);
}

void TruckSwitchManager::nowInP3() {
    keepOnly(p3, p1, p4);
}

void TruckSwitchManager::nowInP4() {
    keepOnly(p4, p1, p3);
}

void TruckSwitchManager::keepOnly(const Ref<SceneObject>& kept, const Ref<SceneObject>& other1,
                                  const Ref<SceneObject>& other2) {
    // A second choice would otherwise show a destroyed vehicle and destroy the one in use.
    SceneObject* shown = present(kept);
    if (!shown) {
        return;
    }
    shown->setActive(true);
    for (const Ref<SceneObject>* other : {&other1, &other2}) {
        if (SceneObject* o = present(*other)) {
            runtime().destroy(*o);
        }
    }
}

void TruckSwitchManager::showWidgets(bool steering, bool buttons, bool tilt) {
    streeing->setActive(steering);
    btns->setActive(buttons);
    tlit->setActive(tilt);
}

// Each mode shows the widget of the next mode in the cycle steering, tilt, buttons.
void TruckSwitchManager::useStreeingNow() {
    showWidgets(false, false, true);
}

void TruckSwitchManager::useBTNnow() {
    showWidgets(true, false, false);
}

void TruckSwitchManager::useTiltNow() {
    showWidgets(false, true, false);
}

void TruckSwitchManager::toggleControls() {
    isStreering = !isStreering;
    streeing->setActive(!isStreering);
    btns->setActive(isStreering);
}

void TruckSwitchManager::changePower() {
    isPoweredUP = !isPoweredUP;
    btn6x->setActive(!isPoweredUP);
    btn4x->setActive(isPoweredUP);
}

namespace {
const TypeRegistration<TruckSwitchManager> registration("TruckSwitchManager");
} // namespace

} // namespace canopy

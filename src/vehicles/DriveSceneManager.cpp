/*
 * Sets up the drive scene from the class-wide vehicle choice and then answers the control buttons.
 * The choice runs from SELECTED_TRUCK through keepChosenVehicle to keepOnly, which shows one
 * vehicle and requests destruction of the others. The control operations only switch widgets and
 * flags, and can be called in any order after that.
 */
#include "vehicles/DriveSceneManager.hpp"

#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/Runtime.hpp"

namespace canopy {

namespace {

/// Alive and not on its way out at the end of this frame.
SceneObject* present(const Ref<SceneObject>& ref) {
    SceneObject* o = ref.get();
    // A destroyed object can still be reached until the frame ends, so a null check alone would
    // let a second choice in the same frame use it.
    return o && !o->isDestroyRequested() ? o : nullptr;
}

} // namespace

void DriveSceneManager::describe(TypeBuilder<DriveSceneManager>& t) {
    using T = DriveSceneManager;
    // Several registered names differ from the members (streeing, tlit, isStreering,
    // useStreeingNow), so a member can be renamed but its string cannot.
    t.requiredFields<&T::p1, &T::p3, &T::p4, &T::CarCam, &T::btn6x, &T::btn4x>()
        .requiredField("streeing", &T::steering)
        .requiredFields<&T::btns>()
        .requiredField("tlit", &T::tilt)
        .fields<&T::isPoweredUP>()
        .field("isStreering", &T::isSteering)
        .classFields<&T::SELECTED_TRUCK>()
        .operation("switchManager", &T::keepChosenVehicle)
        .operations<&T::nowInP1, &T::nowInP3, &T::nowInP4>()
        .operation("useStreeingNow", &T::useSteeringNow)
        .operations<&T::useBTNnow, &T::useTiltNow, &T::toggleControls, &T::changePower>();
}

// onStart reads the value once, so a choice made after the drive scene has started does not change
// the vehicle.
void DriveSceneManager::choose(int vehicle) {
    SELECTED_TRUCK = vehicle;
}

void DriveSceneManager::onStart() {
    keepChosenVehicle(SELECTED_TRUCK);
    // Matches isPoweredUP starting as false, the state in which changePower also hides btn4x.
    btn4x->setActive(false);
    CarCam->setActive(true);
}

void DriveSceneManager::keepChosenVehicle(int vehicle) {
    switch (vehicle) {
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

void DriveSceneManager::nowInP1() {
    keepOnly(p1, p3, p4);
}

void DriveSceneManager::nowInP3() {
    keepOnly(p3, p1, p4);
}

void DriveSceneManager::nowInP4() {
    keepOnly(p4, p1, p3);
}

void DriveSceneManager::keepOnly(const Ref<SceneObject>& kept, const Ref<SceneObject>& other1,
                                 const Ref<SceneObject>& other2) {
    // A second choice would otherwise show a destroyed vehicle and destroy the one in use.
    SceneObject* shown = present(kept);
    if (!shown) {
        return;
    }
    shown->setActive(true);
    for (const Ref<SceneObject>* other : {&other1, &other2}) {
        // A vehicle already gone is skipped, so choosing the same one again destroys nothing
        // twice.
        if (SceneObject* o = present(*other)) {
            runtime().destroy(*o);
        }
    }
}

void DriveSceneManager::showWidgets(bool steeringShown, bool buttonsShown, bool tiltShown) {
    steering->setActive(steeringShown);
    btns->setActive(buttonsShown);
    tilt->setActive(tiltShown);
}

// Each mode shows the widget of the next mode in the cycle steering, tilt, buttons.
void DriveSceneManager::useSteeringNow() {
    showWidgets(false, false, true);
}

void DriveSceneManager::useBTNnow() {
    showWidgets(true, false, false);
}

void DriveSceneManager::useTiltNow() {
    showWidgets(false, true, false);
}

// From the initial false, the first call hides steering and shows btns, and the second reverses
// that. The tilt widget is left as it was.
void DriveSceneManager::toggleControls() {
    isSteering = !isSteering;
    steering->setActive(!isSteering);
    btns->setActive(isSteering);
}

// VehicleController reads this flag at each physics step, so the engine force follows without a
// call from here.
void DriveSceneManager::changePower() {
    isPoweredUP = !isPoweredUP;
    btn6x->setActive(!isPoweredUP);
    btn4x->setActive(isPoweredUP);
}

namespace {
const TypeRegistration<DriveSceneManager> registration("TruckSwitchManager");
} // namespace

} // namespace canopy

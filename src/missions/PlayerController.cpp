/*
 * Turns the tags of the zones the character enters into mission steps. onTriggerEnter picks a step
 * from the tag, the static current level and the static flag that the counters are complete, and
 * each step then acts on DestinationManager, the scene objects or the character's WeaponReceiver.
 * Ends of the level are not immediate: a request method sets its flag and schedules Failed or
 * levelComplete by name, and that method asks GameManager for permission when its delay runs out.
 * onStart must have looked up the GameManager by then.
 */
#include "missions/PlayerController.hpp"

#include "missions/CounterManager.hpp"
#include "missions/DestinationManager.hpp"
#include "missions/WeaponReceiver.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "session/GameManager.hpp"
#include "session/PlayerPositionManager.hpp"
#include "shop/ObjectLockManager.hpp"

namespace canopy {

namespace {

// Chosen for Ref<SceneObject>; the template below serves widgets such as Text and Image, and
// switches the whole object a widget sits on, not just the widget.
void show(const Ref<SceneObject>& object, bool shown) {
    object->setActive(shown);
}

template <class W> void show(const Ref<W>& widget, bool shown) {
    widget->object().setActive(shown);
}

} // namespace

void PlayerController::describe(TypeBuilder<PlayerController>& t) {
    using P = PlayerController;
    // The required references are used by show without a null check. mGameManager is left out of
    // them because onStart fills it and hasGameManager tests it before use.
    t.fields<&P::mGameManager>()
        .requiredFields<&P::Bridge, &P::camp, &P::TreeCounterPanel, &P::StoneCounterPanel,
                        &P::enemyCounterPanel, &P::missionText, &P::pickupTransmission,
                        &P::pickupKnife, &P::pickupAxe, &P::Panel>()
        .field("panelbool", &P::panelShown)
        .fields<&P::completionRequested, &P::failureRequested>()
        .operation("MissionsThings", &P::setUpLevel)
        .operations<&P::MissionProgress, &P::PanelActivator, &P::Failed, &P::levelComplete>();
}

void PlayerController::onStart() {
    show(missionText, false);
    mGameManager = runtime().findComponent<GameManager>();
    // Reads the level once; a later change of currentLevel does not rearrange the scene unless
    // setUpLevel is called again.
    setUpLevel(PlayerPositionManager::currentLevel);
}

// Touches only the objects listed for the level; the rest keep the state the scene gave them.
// Level 4, for example, shows the stone counter and the camp and hides the bridge, which appears
// later when a "Finish" zone is entered with the counters complete. Levels outside 0 to 9 change
// nothing.
void PlayerController::setUpLevel(int levelNum) {
    switch (levelNum) {
    case 0:
        show(Panel, false);
        show(camp, false);
        show(Bridge, false);
        break;
    case 1:
        show(TreeCounterPanel, true);
        show(StoneCounterPanel, true);
        show(camp, false);
        show(Bridge, false);
        break;
    case 2:
        show(camp, true);
        show(Bridge, false);
        break;
    case 3:
        show(enemyCounterPanel, true);
        show(camp, true);
        show(Bridge, false);
        break;
    case 4:
        show(StoneCounterPanel, true);
        show(camp, true);
        show(Bridge, false);
        break;
    case 5:
        show(Panel, true);
        show(Bridge, true);
        break;
    case 6:
    case 7:
    case 8:
    case 9:
        show(Panel, true);
        show(enemyCounterPanel, true);
        show(Bridge, true);
        break;
    default:
        break;
    }
}

void PlayerController::onTriggerEnter(Collider& other) {
    SceneObject& zone = other.object();
    // Zones that require this flag do nothing while it is false and are not destroyed, so the
    // player can come back to them once the counters are complete.
    const bool completed = CounterManager::counterCompleted;
    const int level = PlayerPositionManager::currentLevel;
    if (zone.compareTag("pickupKnife")) {
        pickUpKnife(zone);
    } else if (zone.compareTag("Destination")) {
        lightNextDestination(zone);
    } else if (zone.compareTag("Finish") && completed) {
        // Levels 5 to 9 show the bridge from the start; on level 4 it is the result of finishing
        // the objective.
        if (level == 4) {
            show(Bridge, true);
        }
        lightNextDestination(zone);
    } else if (zone.compareTag("Found") && completed) {
        DestinationManager::requestNext();
        show(pickupTransmission, true);
        runtime().destroy(zone);
    } else if (zone.compareTag("ClimbUp") && completed) {
        DestinationManager::requestNext();
        // Deactivates the character's own object, so the next destination is requested first.
        object().setActive(false);
    } else if (zone.compareTag("ClimbDown")) {
        runtime().destroy(zone);
        object().setActive(false);
    } else if (zone.compareTag("NewDest") && completed) {
        // This zone is kept, because onTriggerExit needs the player to leave it to hide the
        // mission text again.
        MissionProgress();
    } else if (zone.compareTag("Failed")) {
        requestFailure();
    }
}

// On level 0 this shows the axe picture and hands over the knife; on level 2 it shows the knife
// picture and hands over the sword. On other levels the zone just disappears and the panel follows
// after kPanelSeconds.
void PlayerController::pickUpKnife(SceneObject& zone) {
    const int level = PlayerPositionManager::currentLevel;
    if (level == 0) {
        show(pickupAxe, true);
        handOverKnife();
    }
    invoke("PanelActivator", kPanelSeconds);
    runtime().destroy(zone);
    if (level == 2) {
        show(pickupKnife, true);
        // The stored key and the flag the weapon code reads agree, or the hand-over would
        // fall through to the spear.
        ObjectLockManager::giveItem(runtime().store(), ObjectLockManager::kSword);
        handOverSword();
    }
}

WeaponReceiver* PlayerController::weaponReceiver() {
    WeaponReceiver* receiver = WeaponReceiver::findInParents(object());
    if (!receiver) {
        runtime().log().error("PlayerController on " + object().path() + ": no WeaponManager");
    }
    return receiver;
}

void PlayerController::handOverKnife() {
    if (WeaponReceiver* receiver = weaponReceiver()) {
        receiver->KnifeUnlocked();
    }
}

void PlayerController::handOverSword() {
    if (WeaponReceiver* receiver = weaponReceiver()) {
        receiver->SwordUnlocked();
    }
}

void PlayerController::lightNextDestination(SceneObject& zone) {
    DestinationManager::requestNext();
    runtime().destroy(zone);
}

void PlayerController::onTriggerExit(Collider& other) {
    if (other.object().compareTag("NewDest")) {
        show(missionText, false);
    }
}

// Levels 0 to 8 schedule the completion, and 1, 3, 4 and 5 also bring up the camp. Level 9 does
// not complete here: it only shows the survive text, which stays until the player leaves the zone.
void PlayerController::MissionProgress() {
    switch (PlayerPositionManager::currentLevel) {
    case 0:
    case 2:
    case 6:
    case 7:
    case 8:
        requestCompletion();
        show(missionText, false);
        break;
    case 1:
    case 3:
    case 4:
    case 5:
        show(camp, true);
        show(missionText, false);
        requestCompletion();
        break;
    case 9:
        show(missionText, true);
        // setText is given a std::string, and a string_view does not convert to one implicitly.
        missionText->setText(std::string(kSurviveText));
        break;
    default:
        break;
    }
}

void PlayerController::PanelActivator() {
    const int level = PlayerPositionManager::currentLevel;
    // On these levels the knife zone does not request the next destination itself, so it lights up
    // together with the panel, two seconds after the pick-up.
    if (level == 0 || level == 2) {
        DestinationManager::requestNext();
    }
    if (!panelShown) {
        panelShown = true;
        show(Panel, true);
    }
}

void PlayerController::Failed() {
    if (hasGameManager() && mGameManager->allowsScheduledEnd("failure", *this)) {
        mGameManager->levelFailed();
    }
}

// Completion and failure can both be waiting. A completion requested at second 10 is due at 13, a
// failure requested at 11 is due at 12.5, so the failure comes first and allowsScheduledEnd
// decides whether the completion still counts.
void PlayerController::levelComplete() {
    if (hasGameManager() && mGameManager->allowsScheduledEnd("completion", *this)) {
        mGameManager->levelComplete();
    }
}

void PlayerController::requestCompletion() {
    if (!completionRequested) {
        completionRequested = true;
        invoke("levelComplete", kCompleteSeconds);
    }
}

void PlayerController::requestFailure() {
    if (!failureRequested) {
        failureRequested = true;
        invoke("Failed", kFailedSeconds);
    }
}

// A missing manager is reported when a delayed end runs, not at start, and the level then simply
// goes on.
bool PlayerController::hasGameManager() {
    if (!mGameManager) {
        runtime().log().error("PlayerController on " + object().path() + ": no GameManager");
        return false;
    }
    return true;
}

namespace {
const TypeRegistration<PlayerController> registration("PlayerController");
} // namespace

} // namespace canopy

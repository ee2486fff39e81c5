/*
 * Turns saved progress into the state of the level buttons. onCreate copies the unlock flags and
 * star counts from the store into members, and onStart gathers the flags into levelLocks before
 * lockUnlock and allLevelStars apply them to the scene. Level one has a star count but no flag, so
 * the flag list has nine entries starting at level two, while the star list has ten starting at
 * level one. startLevel records the choice and hands over to the loading object.
 */
#include "frontend/LevelLockManager.hpp"

#include "ads/AdScript.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/scene/SceneLoader.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/ScrollView.hpp"
#include "session/PlayerPositionManager.hpp"
#include "session/SavedKeys.hpp"

namespace canopy {

void LevelLockManager::describe(TypeBuilder<LevelLockManager>& t) {
    t.field("scrolStartElement", &LevelLockManager::scrolStartElement)
        .field("OnStarsLevelOne", &LevelLockManager::OnStarsLevelOne)
        .field("OnStarsLevelTwo", &LevelLockManager::OnStarsLevelTwo)
        .field("OnStarsLevelThree", &LevelLockManager::OnStarsLevelThree)
        .field("OnStarsLevelFour", &LevelLockManager::OnStarsLevelFour)
        .field("OnStarsLevelFive", &LevelLockManager::OnStarsLevelFive)
        .field("OnStarsLevelSix", &LevelLockManager::OnStarsLevelSix)
        .field("OnStarsLevelSeven", &LevelLockManager::OnStarsLevelSeven)
        .field("OnStarsLevelEight", &LevelLockManager::OnStarsLevelEight)
        .field("OnStarsLevelNine", &LevelLockManager::OnStarsLevelNine)
        .field("OnStarsLevelTen", &LevelLockManager::OnStarsLevelTen)
        .field("levelOneStars", &LevelLockManager::levelOneStars)
        .field("levelTwoStars", &LevelLockManager::levelTwoStars)
        .field("levelThreeStars", &LevelLockManager::levelThreeStars)
        .field("levelFourStars", &LevelLockManager::levelFourStars)
        .field("levelFiveStars", &LevelLockManager::levelFiveStars)
        .field("levelSixStars", &LevelLockManager::levelSixStars)
        .field("levelSevenStars", &LevelLockManager::levelSevenStars)
        .field("levelEightStars", &LevelLockManager::levelEightStars)
        .field("levelNineStars", &LevelLockManager::levelNineStars)
        .field("levelTenStars", &LevelLockManager::levelTenStars)
        .field("levelTwo", &LevelLockManager::levelTwo)
        .field("levelThere", &LevelLockManager::levelThere)
        .field("levelFour", &LevelLockManager::levelFour)
        .field("levelFive", &LevelLockManager::levelFive)
        .field("levelSix", &LevelLockManager::levelSix)
        .field("levelSeven", &LevelLockManager::levelSeven)
        .field("levelEight", &LevelLockManager::levelEight)
        .field("levelNine", &LevelLockManager::levelNine)
        .field("levelTen", &LevelLockManager::levelTen)
        .field("levelLocks", &LevelLockManager::levelLocks)
        .field("buttons", &LevelLockManager::buttons)
        .field("loadingScene", &LevelLockManager::loadingScene)
        .field("levelSelectionScene", &LevelLockManager::levelSelectionScene)
        .operation("gettingStarValues", &LevelLockManager::gettingStarValues)
        .operation("lockUnlock", &LevelLockManager::lockUnlock)
        .operation("allLevelStars", &LevelLockManager::allLevelStars)
        .operation("starRecieved", &LevelLockManager::starRecieved)
        .operation("startLevel", &LevelLockManager::startLevel)
        .operation("backToMain", &LevelLockManager::backToMain)
        .operation("backToShop", &LevelLockManager::backToShop);
}

void LevelLockManager::onCreate() {
    SettingsStore& store = runtime().store();
    // Pairs by position with SavedKeys::kLevelUnlocks: entry 0 is levelTwo, entry 1 levelThere,
    // entry 8 levelTen. The loop is bounded by the key list, so that list must not be longer than
    // this array, and a new level belongs at the same place in both.
    int* flags[] = {&levelTwo,   &levelThere, &levelFour, &levelFive, &levelSix,
                    &levelSeven, &levelEight, &levelNine, &levelTen};
    for (std::size_t i = 0; i < SavedKeys::kLevelUnlocks.size(); ++i) {
        *flags[i] = store.getInt(SavedKeys::kLevelUnlocks[i]);
    }
    gettingStarValues();
}

// Can be called again to reread the counts, but it changes only the members; allLevelStars has to
// follow before the scene shows them.
void LevelLockManager::gettingStarValues() {
    SettingsStore& store = runtime().store();
    int* stars[] = {&levelOneStars,  &levelTwoStars, &levelThreeStars, &levelFourStars,
                    &levelFiveStars, &levelSixStars, &levelSevenStars, &levelEightStars,
                    &levelNineStars, &levelTenStars};
    for (std::size_t i = 0; i < SavedKeys::kLevelStars.size(); ++i) {
        *stars[i] = store.getInt(SavedKeys::kLevelStars[i]);
    }
}

void LevelLockManager::onStart() {
    // These are copies: a flag member changed later does not reach lockUnlock unless levelLocks is
    // changed too.
    levelLocks = {levelTwo,   levelThere, levelFour, levelFive, levelSix,
                  levelSeven, levelEight, levelNine, levelTen};
    lockUnlock();
    allLevelStars();
}

// buttons must have at least as many entries as levelLocks, in the same order, each with a Button
// component.
void LevelLockManager::lockUnlock() {
    for (std::size_t i = 0; i < levelLocks.size(); ++i) {
        SceneObject& entry = *buttons[i];
        Button* button = entry.getComponent<Button>();
        // Any non-zero flag counts as unlocked. The button is not enabled here, so an unlocked
        // entry keeps the interactable state it already had.
        if (levelLocks[i] != 0) {
            runtime().destroy(entry.child(1));
        } else {
            button->setInteractable(false);
        }
        // Each later unlocked level moves the row on, so it ends at the furthest one.
        if (button->interactable()) {
            // With only levels two and three unlocked, i = 0 sets (0 + 1.3) / 10 = 0.13 and i = 1
            // then sets 0.23, where the row stays. If no button is interactable, the position is
            // left alone.
            scrolStartElement->setHorizontalNormalizedPosition(
                scrollPositionFor(static_cast<int>(i)));
        }
    }
}

void LevelLockManager::allLevelStars() {
    starRecieved(OnStarsLevelOne, levelOneStars);
    starRecieved(OnStarsLevelTwo, levelTwoStars);
    starRecieved(OnStarsLevelThree, levelThreeStars);
    starRecieved(OnStarsLevelFour, levelFourStars);
    starRecieved(OnStarsLevelFive, levelFiveStars);
    starRecieved(OnStarsLevelSix, levelSixStars);
    starRecieved(OnStarsLevelSeven, levelSevenStars);
    starRecieved(OnStarsLevelEight, levelEightStars);
    starRecieved(OnStarsLevelNine, levelNineStars);
    starRecieved(OnStarsLevelTen, levelTenStars);
}

void LevelLockManager::starRecieved(std::vector<Ref<SceneObject>> OnStarsArray, int number) {
    // The second bound covers a count larger than the row: 5 with three star objects lights three.
    // A zero or negative count lights none. Stars are only switched on, so a lower count in a
    // later call does not darken those already lit.
    for (int i = 0; i < number && i < static_cast<int>(OnStarsArray.size()); ++i) {
        OnStarsArray[static_cast<std::size_t>(i)]->setActive(true);
    }
}

void LevelLockManager::startLevel(int levelNumber) {
    AdScript::Instance()->showFinalAdd();
    // Set before the loading object is switched on, so components that start with it can already
    // read the chosen level.
    PlayerPositionManager::currentLevel = levelNumber;
    loadingScene->setActive(true);
    levelSelectionScene->setActive(false);
}

void LevelLockManager::backToMain() {
    runtime().scenes().load("startMenu");
}

void LevelLockManager::backToShop() {
    runtime().scenes().load("shop");
}

namespace {
const TypeRegistration<LevelLockManager> registration("LevelLockManager");
} // namespace

} // namespace canopy

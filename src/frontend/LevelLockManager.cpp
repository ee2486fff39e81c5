/*
 * Copies the saved unlock flags and star counts into one int per level, then turns them into the
 * look of the level row. onCreate reads both sets from the store; onStart gathers the flags into
 * levelLocks and only then runs lockUnlock and allLevelStars, which work from those copies and do
 * not read the store. On the lock side the index is shifted: entry i of levelLocks and of buttons
 * stands for level i + 2, as level one has no flag.
 */
#include "frontend/LevelLockManager.hpp"

#include "advertising/AdScript.hpp"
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
    using L = LevelLockManager;
    // The quoted strings are the registered names and differ from the members', so renaming such a
    // member in C++ leaves its registered name as it is.
    t.field("scrolStartElement", &L::levelRow)
        .fields<&L::OnStarsLevelOne, &L::OnStarsLevelTwo, &L::OnStarsLevelThree,
                &L::OnStarsLevelFour, &L::OnStarsLevelFive, &L::OnStarsLevelSix,
                &L::OnStarsLevelSeven, &L::OnStarsLevelEight, &L::OnStarsLevelNine,
                &L::OnStarsLevelTen, &L::levelOneStars, &L::levelTwoStars, &L::levelThreeStars,
                &L::levelFourStars, &L::levelFiveStars, &L::levelSixStars, &L::levelSevenStars,
                &L::levelEightStars, &L::levelNineStars, &L::levelTenStars, &L::levelTwo>()
        .field("levelThere", &L::levelThree)
        .fields<&L::levelFour, &L::levelFive, &L::levelSix, &L::levelSeven, &L::levelEight,
                &L::levelNine, &L::levelTen, &L::levelLocks, &L::buttons, &L::loadingScene,
                &L::levelSelectionScene>()
        .operation("gettingStarValues", &L::readStars)
        .operations<&L::lockUnlock, &L::allLevelStars>()
        .operation("starRecieved", &L::lightStars)
        .operations<&L::startLevel, &L::backToMain, &L::backToShop>();
}

void LevelLockManager::onCreate() {
    SettingsStore& store = runtime().store();
    // Key i of SavedKeys::kLevelUnlocks is read into flag i, so both lists must keep the same
    // order, and the key list must not outgrow these nine pointers.
    int* flags[] = {&levelTwo,   &levelThree, &levelFour, &levelFive, &levelSix,
                    &levelSeven, &levelEight, &levelNine, &levelTen};
    for (std::size_t i = 0; i < SavedKeys::kLevelUnlocks.size(); ++i) {
        *flags[i] = store.getInt(SavedKeys::kLevelUnlocks[i]);
    }
    readStars();
}

void LevelLockManager::readStars() {
    SettingsStore& store = runtime().store();
    // Matched by position with SavedKeys::kLevelStars, level one first; an entry out of order
    // would give its stars to another level.
    int* stars[] = {&levelOneStars,  &levelTwoStars, &levelThreeStars, &levelFourStars,
                    &levelFiveStars, &levelSixStars, &levelSevenStars, &levelEightStars,
                    &levelNineStars, &levelTenStars};
    for (std::size_t i = 0; i < SavedKeys::kLevelStars.size(); ++i) {
        *stars[i] = store.getInt(SavedKeys::kLevelStars[i]);
    }
}

void LevelLockManager::onStart() {
    // Replaces whatever the registered levelLocks field held, so the stored flags decide the locks
    // and the lockUnlock call below sees nine entries.
    levelLocks = {levelTwo,   levelThree, levelFour, levelFive, levelSix,
                  levelSeven, levelEight, levelNine, levelTen};
    lockUnlock();
    allLevelStars();
}

void LevelLockManager::lockUnlock() {
    for (std::size_t i = 0; i < levelLocks.size(); ++i) {
        // Expects an entry in buttons for each lock, every one carrying a Button.
        SceneObject& entry = *buttons[i];
        Button* button = entry.getComponent<Button>();
        // Any nonzero flag opens the level. Its button keeps the interactable state the scene gave
        // it, as nothing here sets that to true.
        if (levelLocks[i] != 0) {
            runtime().destroy(entry.child(1));
        } else {
            button->setInteractable(false);
        }
        // Each later unlocked level moves the row on, so it ends at the furthest one.
        if (button->interactable()) {
            // Entry 0 (level two) scrolls to 0.13 and entry 8 (level ten) to 0.93. When no button
            // is interactable the row stays where the scene put it.
            levelRow->setHorizontalNormalizedPosition(scrollPositionFor(static_cast<int>(i)));
        }
    }
}

void LevelLockManager::allLevelStars() {
    lightStars(OnStarsLevelOne, levelOneStars);
    lightStars(OnStarsLevelTwo, levelTwoStars);
    lightStars(OnStarsLevelThree, levelThreeStars);
    lightStars(OnStarsLevelFour, levelFourStars);
    lightStars(OnStarsLevelFive, levelFiveStars);
    lightStars(OnStarsLevelSix, levelSixStars);
    lightStars(OnStarsLevelSeven, levelSevenStars);
    lightStars(OnStarsLevelEight, levelEightStars);
    lightStars(OnStarsLevelNine, levelNineStars);
    lightStars(OnStarsLevelTen, levelTenStars);
}

void LevelLockManager::lightStars(std::vector<Ref<SceneObject>> stars, int number) {
    // Bounded by the count and by the list: a count of 5 on three stars lights three, and a count
    // of 0 or less lights none. Stars beyond the count are left as they are, not switched off.
    for (int i = 0; i < number && i < static_cast<int>(stars.size()); ++i) {
        stars[static_cast<std::size_t>(i)]->setActive(true);
    }
}

void LevelLockManager::startLevel(int levelNumber) {
    AdScript::Instance()->showFinalAd();
    // Selected before the loading screen becomes active, so that whatever starts with that screen
    // finds the choice already made.
    PlayerPositionManager::selectLevel(levelNumber);
    loadingScene->setActive(true);
    levelSelectionScene->setActive(false);
}

void LevelLockManager::backToMain() {
    // Leaves for another scene, unlike startLevel, which only swaps two objects of this one.
    runtime().scenes().load("startMenu");
}

void LevelLockManager::backToShop() {
    runtime().scenes().load("shop");
}

namespace {
const TypeRegistration<LevelLockManager> registration("LevelLockManager");
} // namespace

} // namespace canopy

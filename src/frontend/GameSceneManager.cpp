/*
 * Shows one panel of the menu scene at a time. Creation copies the stored cash into the shared
 * GameManager::PLAYER_CASH, and starting picks a panel from GameManager::Scene. Each switching
 * method sets the state of all four panels and of the cash panel, so they can be called in any
 * order without knowing which panel was open.
 */
#include "frontend/GameSceneManager.hpp"

#include "ads/AdScript.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/ui/Text.hpp"
#include "session/GameManager.hpp"
#include "session/SavedKeys.hpp"

namespace canopy {

void GameSceneManager::describe(TypeBuilder<GameSceneManager>& t) {
    t.field("StartMenuScene", &GameSceneManager::StartMenuScene)
        .field("ShopScene", &GameSceneManager::ShopScene)
        .field("levelSelectionScene", &GameSceneManager::levelSelectionScene)
        .field("loadingScene", &GameSceneManager::loadingScene)
        .field("cashPanel", &GameSceneManager::cashPanel)
        .field("cash", &GameSceneManager::cash)
        .operation("MainMenu", &GameSceneManager::MainMenu)
        .operation("goToLevelSelection", &GameSceneManager::goToLevelSelection)
        .operation("goToShop", &GameSceneManager::goToShop)
        .operation("goToLoading", &GameSceneManager::goToLoading);
}

void GameSceneManager::onCreate() {
    GameManager::PLAYER_CASH = runtime().store().getInt(SavedKeys::kPlayerCash);
    // A stored 250 is written as " 250", with the leading space. The text is set while the panel
    // is about to be hidden; goToShop turns the panel on.
    cash->setText(" " + std::to_string(GameManager::PLAYER_CASH));
    cashPanel->setActive(false);
}

// Scene 0 opens the main menu, 1 the loading panel and 2 the level selection. The value is only
// read here, so it selects the same panel on a later start until other code changes it.
void GameSceneManager::onStart() {
    if (GameManager::Scene == 0) {
        MainMenu();
    }
    // Read again: any other code leaves the panels as the scene was saved.
    if (GameManager::Scene == 1) {
        goToLoading();
    } else if (GameManager::Scene == 2) {
        goToLevelSelection();
    }
}

void GameSceneManager::MainMenu() {
    // Needs an AdScript instance to exist, as do goToLevelSelection and goToShop; goToLoading
    // makes no ad call.
    AdScript::Instance()->showMainMenuAdd();
    StartMenuScene->setActive(true);
    cashPanel->setActive(false);
    ShopScene->setActive(false);
    levelSelectionScene->setActive(false);
    loadingScene->setActive(false);
}

void GameSceneManager::goToLevelSelection() {
    AdScript::Instance()->showSelectionAdd();
    levelSelectionScene->setActive(true);
    cashPanel->setActive(false);
    StartMenuScene->setActive(false);
    ShopScene->setActive(false);
    loadingScene->setActive(false);
}

void GameSceneManager::goToShop() {
    AdScript::Instance()->showSelectionAdd();
    ShopScene->setActive(true);
    cashPanel->setActive(true);
    StartMenuScene->setActive(false);
    levelSelectionScene->setActive(false);
    loadingScene->setActive(false);
}

void GameSceneManager::goToLoading() {
    loadingScene->setActive(true);
    cashPanel->setActive(false);
    StartMenuScene->setActive(false);
    ShopScene->setActive(false);
    levelSelectionScene->setActive(false);
}

namespace {
const TypeRegistration<GameSceneManager> registration("GameSceneManager");
} // namespace

} // namespace canopy

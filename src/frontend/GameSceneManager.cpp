/*
 * Each panel method sets the active flag of all four screens and of the cash panel, so a switch
 * works from whatever state the panels were in and no record of the current one is kept. onCreate
 * loads the saved balance and draws it, onStart then picks the opening panel from the static
 * GameManager::Scene, and onUpdate redraws the label when the balance moves. A Scene value other
 * than 0, 1 or 2 leaves the four screens untouched.
 */
#include "frontend/GameSceneManager.hpp"

#include "advertising/AdScript.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/ui/Text.hpp"
#include "session/GameManager.hpp"

namespace canopy {

void GameSceneManager::describe(TypeBuilder<GameSceneManager>& t) {
    using G = GameSceneManager;
    t.fields<&G::StartMenuScene, &G::ShopScene, &G::levelSelectionScene, &G::loadingScene,
             &G::cashPanel, &G::cash>()
        .operations<&G::MainMenu, &G::goToLevelSelection, &G::goToShop, &G::goToLoading>();
}

void GameSceneManager::onCreate() {
    // Has to come before showCash, which copies PLAYER_CASH; the other way round the label would
    // first show the balance from before the load.
    GameManager::loadCash(runtime().store());
    showCash();
    cashPanel->setActive(false);
}

void GameSceneManager::onUpdate() {
    // A purchase in the shop changes the balance while the hub is open.
    if (GameManager::PLAYER_CASH != shownCash_) {
        showCash();
    }
}

void GameSceneManager::showCash() {
    // Remembered so that onUpdate rebuilds the text only after a change. onCreate calls this
    // method directly because a balance of 0 equals the initial shownCash_ and would otherwise not
    // be drawn.
    shownCash_ = GameManager::PLAYER_CASH;
    cash->setText(" " + std::to_string(shownCash_));
}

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
    AdScript::Instance()->showMainMenuAd();
    StartMenuScene->setActive(true);
    cashPanel->setActive(false);
    ShopScene->setActive(false);
    levelSelectionScene->setActive(false);
    loadingScene->setActive(false);
}

void GameSceneManager::goToLevelSelection() {
    AdScript::Instance()->showSelectionAd();
    levelSelectionScene->setActive(true);
    cashPanel->setActive(false);
    StartMenuScene->setActive(false);
    ShopScene->setActive(false);
    loadingScene->setActive(false);
}

void GameSceneManager::goToShop() {
    AdScript::Instance()->showSelectionAd();
    ShopScene->setActive(true);
    cashPanel->setActive(true);
    StartMenuScene->setActive(false);
    levelSelectionScene->setActive(false);
    loadingScene->setActive(false);
}

// The one switch of the four that asks for no ad.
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

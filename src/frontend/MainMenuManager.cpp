#include "frontend/MainMenuManager.hpp"

#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/scene/SceneLoader.hpp"
#include "session/SavedKeys.hpp"

namespace canopy {

void MainMenuManager::describe(TypeBuilder<MainMenuManager>& t) {
    t.operation("openThisLink", &MainMenuManager::openThisLink)
        .operation("gotoLevel", &MainMenuManager::gotoLevel)
        .operation("getUserName", &MainMenuManager::getUserName)
        .operation("quitGame", &MainMenuManager::quitGame);
}

void MainMenuManager::onStart() {
    runtime().time().setTimeScale(1.0);
}

void MainMenuManager::openThisLink(const std::string& link) {
    runtime().app().openUrl(link);
}

void MainMenuManager::gotoLevel(const std::string& levelName) {
    runtime().scenes().load(levelName);
}

void MainMenuManager::getUserName() {
    runtime().store().setString(SavedKeys::kPlayerName, "");
}

void MainMenuManager::quitGame() {
    runtime().app().quit();
}

namespace {
const TypeRegistration<MainMenuManager> registration("MainMenuManager");
} // namespace

} // namespace canopy

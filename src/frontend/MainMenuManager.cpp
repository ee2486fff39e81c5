/*
 * Thin handlers that each pass one request to a runtime service; the component holds no state of
 * its own, so none depends on another having run.
 */
#include "frontend/MainMenuManager.hpp"

#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/scene/SceneLoader.hpp"
#include "session/SavedKeys.hpp"

namespace canopy {

void MainMenuManager::describe(TypeBuilder<MainMenuManager>& t) {
    using M = MainMenuManager;
    t.operations<&M::openThisLink, &M::gotoLevel, &M::getUserName, &M::quitGame>();
}

void MainMenuManager::onStart() {
    runtime().time().setTimeScale(1.0);
}

void MainMenuManager::openThisLink(const std::string& link) {
    runtime().app().openUrl(link);
}

// levelName is passed on as a scene name, unlike LevelLockManager::startLevel, which takes a
// number.
void MainMenuManager::gotoLevel(const std::string& levelName) {
    runtime().scenes().load(levelName);
}

// Reads nothing and returns nothing: it overwrites the stored name, so the previous one is lost.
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

/*
 * Schedules one delayed call on start, and that call loads the menu scene.
 */
#include "frontend/SplashManager.hpp"

#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/scene/SceneLoader.hpp"

namespace canopy {

void SplashManager::describe(TypeBuilder<SplashManager>& t) {
    using S = SplashManager;
    t.operations<&S::startGame>();
}

void SplashManager::onStart() {
    // The method is named by text, so renaming startGame means changing this string too.
    invoke("startGame", kSplashSeconds);
}

void SplashManager::startGame() {
    runtime().scenes().load("startMenu");
}

namespace {
const TypeRegistration<SplashManager> registration("SplashManager");
} // namespace

} // namespace canopy

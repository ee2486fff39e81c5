/*
 * Splits one scene load between a coroutine and the frame update, which share asyncOper. The
 * coroutine starts the load and waits for it to finish, while onUpdate reads the same operation to
 * move the slider, change the text and allow activation. While asyncOper is null, onUpdate does
 * nothing.
 */
#include "frontend/LoadingManager.hpp"

#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/scene/SceneLoader.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"

namespace canopy {

void LoadingManager::describe(TypeBuilder<LoadingManager>& t) {
    t.field("LevelName", &LoadingManager::LevelName)
        .field("loadingSlider", &LoadingManager::loadingSlider)
        .field("loadingText", &LoadingManager::loadingText)
        .field("Music", &LoadingManager::Music)
        .operation("startLoading", &LoadingManager::startLoading)
        .operation("AlmostReady", &LoadingManager::AlmostReady)
        .operation("ActivateScene", &LoadingManager::ActivateScene);
}

void LoadingManager::onCreate() {
    if (Music) {
        runtime().destroy(*Music);
    }
}

void LoadingManager::onStart() {
    startLoading();
}

void LoadingManager::startLoading() {
    startRoutine(loadingRoutine());
}

Routine LoadingManager::loadingRoutine() {
    asyncOper = runtime().scenes().loadAsync(LevelName);
    if (!asyncOper) {
        co_return;
    }
    asyncOper->setAllowSceneActivation(false);
    // The wait holds its own shared_ptr, so the operation it polls stays alive and stays the same
    // even if another startLoading call replaces asyncOper.
    std::shared_ptr<SceneLoadOperation> operation = asyncOper;
    co_await waitUntil([operation] { return operation->isDone(); });
}

void LoadingManager::onUpdate() {
    if (!asyncOper) {
        return;
    }
    loadingSlider->setValue(asyncOper->progress());
    // Strictly above: 0.8 leaves the text alone, 0.85 changes it. Later frames set the same text
    // again.
    if (asyncOper->progress() > kAlmostReadyAbove) {
        AlmostReady();
    }
    ActivateScene();
}

void LoadingManager::AlmostReady() {
    loadingText->setText("Almost Ready");
}

void LoadingManager::ActivateScene() {
    // Checked here as well as in onUpdate because this is also a registered operation and may be
    // called before a load exists.
    if (asyncOper) {
        asyncOper->setAllowSceneActivation(true);
    }
}

namespace {
const TypeRegistration<LoadingManager> registration("LoadingManager");
} // namespace

} // namespace canopy

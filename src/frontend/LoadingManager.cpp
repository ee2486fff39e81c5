#include "frontend/LoadingManager.hpp"

#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/scene/SceneLoader.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"

namespace canopy {

namespace {

// What scenarios read of the background load: "none" before loading starts.
std::string loadState(const std::shared_ptr<SceneLoadOperation>& load) {
    if (!load) {
        return "none";
    }
    return load->isDone() ? "done" : "loading";
}

} // namespace

void LoadingManager::describe(TypeBuilder<LoadingManager>& t) {
    using L = LoadingManager;
    t.fields<&L::LevelName, &L::loadingSlider, &L::loadingText, &L::Music>()
        .readOnlyField<&L::asyncOper>(loadState)
        .operations<&L::startLoading, &L::AlmostReady, &L::ActivateScene>();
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
    std::shared_ptr<SceneLoadOperation> operation = asyncOper;
    // Named, not a temporary of the co_await: GCC 12 destroys such a temporary twice, which
    // here released the operation once too often.
    auto loadEnds = waitUntil([operation] { return operation->isDone(); });
    co_await loadEnds;
}

void LoadingManager::onUpdate() {
    if (!asyncOper) {
        return;
    }
    loadingSlider->setValue(asyncOper->progress());
    if (asyncOper->progress() > kAlmostReadyAbove) {
        AlmostReady();
    }
    ActivateScene();
}

void LoadingManager::AlmostReady() {
    loadingText->setText("Almost Ready");
}

void LoadingManager::ActivateScene() {
    if (asyncOper) {
        asyncOper->setAllowSceneActivation(true);
    }
}

namespace {
const TypeRegistration<LoadingManager> registration("LoadingManager");
} // namespace

} // namespace canopy

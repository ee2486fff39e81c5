/*
 * Keeps one carousel position and applies it to two parallel lists, so entry i of the vehicles and
 * entry i of the descriptions must belong together.
 */
#include "shop/SelectionManager.hpp"

#include "advertising/AdScript.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/scene/SceneLoader.hpp"
#include "vehicles/DriveSceneManager.hpp"

namespace canopy {

void SelectionManager::describe(TypeBuilder<SelectionManager>& t) {
    using S = SelectionManager;
    t.requiredFields<&S::vehicles, &S::descriptions, &S::ShopScene, &S::levelSelectionScene>()
        .fields<&S::index>()
        .operations<&S::moveLeft, &S::moveRight, &S::vehiclesSelection, &S::backToMain,
                    &S::showAndHide>()
        .operation("changeDiscription", &S::changeDescription);
}

void SelectionManager::onCreate() {
    // Only the speed is set here. No entry is shown or hidden before the first move, so the scene
    // itself must start with the entry at index visible.
    runtime().time().setTimeScale(1.0);
}

void SelectionManager::moveLeft() {
    // From 0 this wraps to 2; moving right from 2 wraps to 0.
    index = leftOf(index);
    showAndHide(index);
    changeDescription(index);
}

void SelectionManager::moveRight() {
    index = rightOf(index);
    showAndHide(index);
    changeDescription(index);
}

void SelectionManager::showOnly(const std::vector<Ref<SceneObject>>& entries, int number) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // A number outside the list matches no entry and hides them all.
        entries[i]->setActive(static_cast<int>(i) == number);
    }
}

void SelectionManager::showAndHide(int number) {
    showOnly(vehicles, number);
}

void SelectionManager::changeDescription(int number) {
    showOnly(descriptions, number);
}

void SelectionManager::vehiclesSelection(int num) {
    if (AdScript* ads = AdScript::Instance()) {
        ads->showSelectionAd();
    }
    // The choice is the caller's num; the carousel's index is not consulted, so each button must
    // pass the number of the vehicle it stands for.
    DriveSceneManager::choose(num);
    levelSelectionScene->setActive(true);
    ShopScene->setActive(false);
}

void SelectionManager::backToMain() {
    runtime().scenes().load("StartMenu");
}

namespace {
const TypeRegistration<SelectionManager> registration("SelectionManager");
} // namespace

} // namespace canopy

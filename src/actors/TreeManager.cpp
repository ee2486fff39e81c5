/*
 * Fells a tree once its health, lowered by other code, reaches zero. onUpdate calls fell a single
 * time, which gives the tree a physics body, pushes it over, counts it and starts a routine that
 * removes it after kRemovalSeconds.
 */
#include "actors/TreeManager.hpp"

#include "actors/ResourceHealth.hpp"
#include "missions/CounterManager.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/ui/Slider.hpp"

namespace canopy {

void TreeManager::describe(TypeBuilder<TreeManager>& t) {
    using T = TreeManager;
    t.fields<&T::instance, &T::thisTree, &T::treeHealth, &T::isFallen>()
        .requiredFields<&T::healthVal>()
        .operation("destroyTree", &T::startRemoval)
        .needsFirstChild();
}

void TreeManager::onCreate() {
    instance = Ref<TreeManager>(this);
}

void TreeManager::onStart() {
    thisTree = Ref<SceneObject>(&object());
}

void TreeManager::onTriggerEnter(Collider& other) {
    showResourceHealth(other, *healthVal, treeHealth);
}

void TreeManager::onTriggerExit(Collider& other) {
    hideResourceHealth(other, *healthVal);
}

void TreeManager::onUpdate() {
    if (treeHealth <= 0 && !isFallen) {
        fell();
    }
}

void TreeManager::fell() {
    // The body is added only now, so the standing tree has none from this class.
    auto& body = thisTree->addComponent<Rigidbody>();
    body.setMass(kFallenMass);
    body.setKinematic(false);
    body.setUseGravity(true);
    // Every tree falls the same way, whatever side the player stands on.
    body.addForce(Vector3::left() * kFallImpulse, ForceMode::Impulse);
    CounterManager::treeCounter += 1;
    countResourceDown(*this, "TreeManager");
    startRemoval();
    // The fallen tree stays in the scene until the routine ends and its health is still zero or
    // less; without this flag each update would fell and count it again.
    isFallen = true;
    healthVal->object().setActive(false);
}

Routine TreeManager::destroyTree() {
    co_await waitSeconds(kRemovalSeconds);
    runtime().destroy(*thisTree);
}

void TreeManager::startRemoval() {
    startRoutine(destroyTree());
}

namespace {
const TypeRegistration<TreeManager> registration("TreeManager");
} // namespace

} // namespace canopy

/*
 * Fells a tree once its health reaches zero: it gets a Rigidbody and a sideways impulse, is
 * counted, and a routine destroys it after kRemovalSeconds. The isFallen flag keeps onUpdate from
 * felling it again while it lies there.
 */
#include "actors/TreeManager.hpp"

#include "platform/physics/Rigidbody.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/ui/Slider.hpp"

namespace canopy {

void TreeManager::describe(TypeBuilder<TreeManager>& t) {
    using T = TreeManager;
    t.fields<&T::instance, &T::thisTree>()
        .fieldAt("treeHealth", [](T& tree) -> int& { return tree.health; })
        .fields<&T::isFallen>()
        .requiredFieldAt(
            "healthVal", [](T & tree) -> auto& { return tree.healthVal; })
        .operation("destroyTree", &T::startRemoval)
        .needsFirstChild();
}

void TreeManager::onCreate() {
    instance = Ref<TreeManager>(this);
}

void TreeManager::onStart() {
    thisTree = Ref<SceneObject>(&object());
}

void TreeManager::onUpdate() {
    if (health <= 0 && !isFallen) {
        fell();
    }
}

void TreeManager::fell() {
    auto& body = thisTree->addComponent<Rigidbody>();
    // The mass sets how fast the impulse moves it: 30 / 10 gives 3 m/s along -x.
    body.setMass(kFallenMass);
    body.setKinematic(false);
    body.setUseGravity(true);
    // Every tree falls the same way, whatever side the player stands on.
    body.addForce(Vector3::left() * kFallImpulse, ForceMode::Impulse);
    countDown(CounterManager::Counted::Tree, "TreeManager");
    startRemoval();
    isFallen = true;
    healthVal->object().setActive(false);
}

Routine TreeManager::destroyTree() {
    co_await waitSeconds(kRemovalSeconds);
    runtime().destroy(*thisTree);
}

// The Routine that destroyTree() returns has to be handed to startRoutine, which carries it
// through its wait; the registered operation "destroyTree" therefore points here.
void TreeManager::startRemoval() {
    startRoutine(destroyTree());
}

namespace {
const TypeRegistration<TreeManager> registration("TreeManager");
} // namespace

} // namespace canopy

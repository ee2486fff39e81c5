/*
 * Watches a stone's health, which other code lowers, and breaks the stone when it runs out. The
 * trigger callbacks keep the slider in step with the player's coming and going, while onUpdate
 * polls the health and calls breakStone once. onStart must have run before that, as it fills in
 * the references breakStone uses.
 */
#include "actors/StoneManager.hpp"

#include "actors/ResourceHealth.hpp"
#include "missions/CounterManager.hpp"
#include "platform/data/AssetTraits.hpp"
#include "platform/data/Template.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/ui/Slider.hpp"

namespace canopy {

void StoneManager::describe(TypeBuilder<StoneManager>& t) {
    using S = StoneManager;
    t.fields<&S::instance>()
        .requiredFields<&S::healthVal>()
        .fields<&S::thisStone, &S::stoneHealth, &S::isBroken>()
        .requiredFields<&S::brokenStone, &S::InstentiateStones>()
        .fields<&S::position, &S::StonePieces>()
        .operations<&S::destroyStone>()
        .needsComponents<Renderer>()
        .needsFirstChild();
}

void StoneManager::onCreate() {
    instance = Ref<StoneManager>(this);
}

void StoneManager::onStart() {
    StonePieces = InstentiateStones;
    thisStone = Ref<SceneObject>(&object());
    // The first child marks where the pieces will appear, hence needsFirstChild in describe.
    position = Ref<SceneObject>(&object().child(0));
}

void StoneManager::onTriggerEnter(Collider& other) {
    showResourceHealth(other, *healthVal, stoneHealth);
}

void StoneManager::onTriggerExit(Collider& other) {
    hideResourceHealth(other, *healthVal);
}

void StoneManager::onUpdate() {
    // Runs again on each update for as long as the health stays at 2.
    if (stoneHealth == kCrackedHealth) {
        object().getComponent<Renderer>()->setMainPicture(brokenStone);
    }
    if (stoneHealth <= 0 && !isBroken) {
        breakStone();
    }
}

void StoneManager::breakStone() {
    // Set first, so a further update cannot spawn the pieces or count the stone twice.
    isBroken = true;
    runtime().instantiate(*StonePieces, position->transform().position(), Quaternion::identity());
    healthVal->object().setActive(false);
    object().setActive(false);
    // countResourceDown expects the counter to be raised already.
    CounterManager::stoneCounter += 1;
    countResourceDown(*this, "StoneManager");
    destroyStone();
}

void StoneManager::destroyStone() {
    runtime().destroy(*thisStone);
}

namespace {
const TypeRegistration<StoneManager> registration("StoneManager");
} // namespace

} // namespace canopy

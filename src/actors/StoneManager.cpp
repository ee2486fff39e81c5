/*
 * Watches a stone's health on each update, swaps its surface at 2 and breaks it once at zero or
 * below. Breaking spawns the pieces at the first child's position, hides the stone and its health
 * display, counts it down and destroys the object. onStart must run first, since it sets the
 * references breakStone uses.
 */
#include "actors/StoneManager.hpp"

#include "platform/data/AssetTraits.hpp"
#include "platform/data/Template.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/ui/Slider.hpp"

namespace canopy {

void StoneManager::describe(TypeBuilder<StoneManager>& t) {
    using S = StoneManager;
    t.fields<&S::instance>()
        .requiredFieldAt(
            "healthVal", [](S & stone) -> auto& { return stone.healthVal; })
        .fields<&S::thisStone>()
        .fieldAt("stoneHealth", [](S& stone) -> int& { return stone.health; })
        .fields<&S::isBroken>()
        .requiredFields<&S::brokenStone>()
        .requiredField("InstentiateStones", &S::piecesTemplate)
        .fields<&S::position, &S::StonePieces>()
        .operations<&S::destroyStone>()
        .needsComponents<Renderer>()
        .needsFirstChild();
}

void StoneManager::onCreate() {
    instance = Ref<StoneManager>(this);
}

void StoneManager::onStart() {
    StonePieces = piecesTemplate;
    thisStone = Ref<SceneObject>(&object());
    position = Ref<SceneObject>(&object().child(0));
}

void StoneManager::onUpdate() {
    if (health == kCrackedHealth) {
        // Repeats on each update while health stays at 2, setting the same picture again.
        object().getComponent<Renderer>()->setMainPicture(brokenStone);
    }
    if (health <= 0 && !isBroken) {
        breakStone();
    }
}

void StoneManager::breakStone() {
    // Set first, so the health test in onUpdate cannot break the stone a second time, for example
    // when a blow takes health from 1 to -1.
    isBroken = true;
    runtime().instantiate(*StonePieces, position->transform().position(), Quaternion::identity());
    healthVal->object().setActive(false);
    object().setActive(false);
    countDown(CounterManager::Counted::Stone, "StoneManager");
    destroyStone();
}

void StoneManager::destroyStone() {
    runtime().destroy(*thisStone);
}

namespace {
const TypeRegistration<StoneManager> registration("StoneManager");
} // namespace

} // namespace canopy

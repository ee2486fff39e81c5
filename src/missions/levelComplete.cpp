/*
 * Waits for a collider tagged "Collide" and, after a delay, passes completion on to the
 * GameManager looked up at start. completionRequested is set before the call is scheduled and is
 * not cleared here, so later entries schedule nothing.
 */
#include "missions/levelComplete.hpp"

#include "platform/physics/Collider.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/Runtime.hpp"
#include "session/GameManager.hpp"

namespace canopy {

void levelComplete::describe(TypeBuilder<levelComplete>& t) {
    using L = levelComplete;
    t.fields<&L::mGameManager, &L::completionRequested>().operations<&L::levelComp>();
}

void levelComplete::onStart() {
    mGameManager = runtime().findComponent<GameManager>();
}

void levelComplete::onTriggerEnter(Collider& other) {
    if (other.object().compareTag("Collide") && !completionRequested) {
        completionRequested = true;
        invoke("levelComp", kCompletionSeconds);
    }
}

void levelComplete::levelComp() {
    // A level without a GameManager still accepts the trigger; the lack is reported only here,
    // when the delay has passed.
    if (!mGameManager) {
        runtime().log().error("levelComplete on " + object().path() + ": no GameManager");
        return;
    }
    mGameManager->levelComplete();
}

namespace {
const TypeRegistration<levelComplete> registration("levelComplete");
} // namespace

} // namespace canopy

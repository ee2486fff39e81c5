/*
 * Turns the first entry of a "Collide" collider into a delayed completeLevel call, which asks
 * GameManager whether that scheduled end still counts before ending the level.
 */
#include "missions/FinishLine.hpp"

#include "platform/physics/Collider.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/Runtime.hpp"
#include "session/GameManager.hpp"

namespace canopy {

void FinishLine::describe(TypeBuilder<FinishLine>& t) {
    using L = FinishLine;
    // The name "levelComp" is the one onTriggerEnter passes to invoke, so the two strings must
    // change together.
    t.fields<&L::mGameManager, &L::completionRequested>().operation("levelComp", &L::completeLevel);
}

void FinishLine::onStart() {
    mGameManager = runtime().findComponent<GameManager>();
}

void FinishLine::onTriggerEnter(Collider& other) {
    if (other.object().compareTag("Collide") && !completionRequested) {
        // Set before the wait starts, so a second entry during it schedules nothing.
        completionRequested = true;
        invoke("levelComp", kCompletionSeconds);
    }
}

void FinishLine::completeLevel() {
    if (!mGameManager) {
        runtime().log().error("levelComplete on " + object().path() + ": no GameManager");
        return;
    }
    if (mGameManager->allowsScheduledEnd("completion", *this)) {
        mGameManager->levelComplete();
    }
}

namespace {
const TypeRegistration<FinishLine> registration("levelComplete");
} // namespace

} // namespace canopy

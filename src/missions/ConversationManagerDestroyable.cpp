/*
 * Registers the conversation variant that removes things when it is over: once the shared code
 * calls ended, the departing character is destroyed at once and the conversation's own object
 * kRemovalSeconds later.
 */
#include "missions/ConversationManagerDestroyable.hpp"

#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/ui/Text.hpp"

namespace canopy {

void ConversationManagerDestroyable::describe(TypeBuilder<ConversationManagerDestroyable>& t) {
    using C = ConversationManagerDestroyable;
    t.requiredFields<&C::convoText, &C::convoPanel>()
        .field("Converstaion", &C::lines)
        .requiredFields<&C::UiPanel>()
        .field("ConovoAmazon", &C::departingCharacter)
        .requiredFields<&C::MissionText>()
        .fields<&C::index, &C::length>()
        .operations<&C::convoStart, &C::startConvo, &C::pressButton, &C::destroyObject>()
        .needsFirstChild()
        .check(checkLineSound);
}

void ConversationManagerDestroyable::opened() {
    runtime().log().info("wrk");
}

void ConversationManagerDestroyable::ended() {
    // The character is not a required field; without one, just the delayed removal is scheduled.
    if (departingCharacter) {
        runtime().destroy(*departingCharacter);
    }
    // Goes by the registered operation name, so this string and the one derived in describe have
    // to agree.
    invoke("destroyObject", kRemovalSeconds);
}

// Destroys the whole scene object, not this component alone.
void ConversationManagerDestroyable::destroyObject() {
    runtime().destroy(object());
}

namespace {
const TypeRegistration<ConversationManagerDestroyable>
    registration("ConversationManagerDestroyable");
} // namespace

} // namespace canopy

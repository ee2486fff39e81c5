/*
 * Registers the plain conversation, which leaves the opened and ended hooks empty and so runs just
 * the shared steps.
 */
#include "missions/ConversationManager.hpp"

#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/ui/Text.hpp"

namespace canopy {

void ConversationManager::describe(TypeBuilder<ConversationManager>& t) {
    using C = ConversationManager;
    // The shared code invokes convoStart by its registered name and reveals child 0 at the end,
    // hence the operation and the first-child requirement.
    t.requiredFields<&C::convoText, &C::convoPanel>()
        .field("Converstaion", &C::lines)
        .requiredFields<&C::UiPanel, &C::MissionText>()
        .fields<&C::index, &C::length>()
        .operations<&C::convoStart, &C::startConvo, &C::pressButton>()
        .needsFirstChild()
        .check(checkLineSound);
}

namespace {
const TypeRegistration<ConversationManager> registration("ConversationManager");
} // namespace

} // namespace canopy

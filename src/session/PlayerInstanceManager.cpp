/*
 * Publishes the manager in a class-wide reference on creation, so that code running at start, such
 * as PlayerMarker's, can already reach the player through it.
 */
#include "session/PlayerInstanceManager.hpp"

#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"

namespace canopy {

void PlayerInstanceManager::describe(TypeBuilder<PlayerInstanceManager>& t) {
    using P = PlayerInstanceManager;
    t.requiredField("palyer", &P::player).classFields<&P::instance>();
}

void PlayerInstanceManager::onCreate() {
    instance = Ref<PlayerInstanceManager>(this);
}

namespace {
const TypeRegistration<PlayerInstanceManager> registration("PlayerInstanceManager");
} // namespace

} // namespace canopy

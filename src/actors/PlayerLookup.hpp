#pragma once
// The player's character object as the player registry holds it, for the actors that chase
// or follow it; null when no registry exists or its player is gone.

#include "session/PlayerInstanceManager.hpp"

namespace canopy {

inline SceneObject* registeredPlayer() {
    const Ref<PlayerInstanceManager>& registry = PlayerInstanceManager::instance;
    return registry ? registry->player.get() : nullptr;
}

} // namespace canopy

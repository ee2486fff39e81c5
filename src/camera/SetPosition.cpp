#include "camera/SetPosition.hpp"

#include "camera/PlayerInstanceManager.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/Runtime.hpp"

namespace canopy {

void SetPosition::describe(TypeBuilder<SetPosition>& t) {
    using S = SetPosition;
    t.fields<&S::Player>().requiredFields<&S::pos>();
}

void SetPosition::onStart() {
    const PlayerInstanceManager* manager = PlayerInstanceManager::instance.get();
    if (!manager || !manager->palyer) {
        // Player stays none, so later activations leave everything where it is.
        runtime().log().error("SetPosition on " + object().path() + ": no player registered");
        return;
    }
    Player = manager->palyer;
    placePlayer();
}

void SetPosition::onEnable() {
    // The first activation comes before the start and finds no player yet.
    if (Player) {
        placePlayer();
    }
}

void SetPosition::placePlayer() {
    Player->transform().setPosition(pos->transform().position());
}

namespace {
const TypeRegistration<SetPosition> registration("SetPosition");
} // namespace

} // namespace canopy

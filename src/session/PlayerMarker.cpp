#include "session/PlayerMarker.hpp"

#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/Runtime.hpp"
#include "session/PlayerInstanceManager.hpp"

namespace canopy {

void PlayerMarker::describe(TypeBuilder<PlayerMarker>& t) {
    using P = PlayerMarker;
    t.field("Player", &P::player).requiredField("pos", &P::spot);
}

void PlayerMarker::onStart() {
    const PlayerInstanceManager* manager = PlayerInstanceManager::instance.get();
    if (!manager || !manager->player) {
        // Player stays none, so later activations leave everything where it is.
        runtime().log().error("SetPosition on " + object().path() + ": no player registered");
        return;
    }
    player = manager->player;
    placePlayer();
}

void PlayerMarker::onEnable() {
    // The first activation comes before the start and finds no player yet.
    if (player) {
        placePlayer();
    }
}

void PlayerMarker::placePlayer() {
    player->transform().setPosition(spot->transform().position());
}

namespace {
const TypeRegistration<PlayerMarker> registration("SetPosition");
} // namespace

} // namespace canopy

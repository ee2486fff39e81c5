/*
 * Counts each DamageHealth call and takes its damage off currentHealth. There is no floor and no
 * death, so the value can fall below zero.
 */
#include "player/StandInPlayer.hpp"

#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"

namespace canopy {

void StandInPlayer::describe(TypeBuilder<StandInPlayer>& t) {
    using S = StandInPlayer;
    t.fields<&S::currentHealth, &S::hits>().operations<&S::DamageHealth>();
}

void StandInPlayer::DamageHealth(float damage) {
    hits += 1;
    currentHealth -= damage;
}

namespace {
const TypeRegistration<StandInPlayer> registration("StandInPlayer");
} // namespace

} // namespace canopy

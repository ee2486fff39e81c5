#pragma once
// Walking round a villager who follows the player, as a player does: a follower stops close
// behind and may stand in the way the next time the player turns, and its body does not give.
// Depends on PlayerView.

#include "app/PlayerView.hpp"

namespace canopy::autoplay {

/// Bends the heading (dx, dz), unit length, away from a follower standing close ahead of
/// `me`; the heading is left alone when none is.
void sidestep(const PlayerView& view, const SeenObject& me, float& dx, float& dz);

} // namespace canopy::autoplay

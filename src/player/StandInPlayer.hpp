#pragma once
// A stand-in for the player's character until the character itself arrives: it only counts
// what hurts it, so the enemies, spears and projectiles can be tested against a player.

#include "platform/scene/Component.hpp"
#include "player/DamageReceiver.hpp"

namespace canopy {

class StandInPlayer : public Component, public DamageReceiver {
public:
    static void describe(TypeBuilder<StandInPlayer>& t);

    float currentHealth = 100;
    /// Every call of DamageHealth, whatever the damage.
    int hits = 0;

    void DamageHealth(float damage) override;
};

} // namespace canopy

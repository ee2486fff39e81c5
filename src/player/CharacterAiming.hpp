#pragma once
// The player's character's aiming: the aim values the arrow keys and B and N nudge, the aim
// switched on and off, the turn toward where the player aims (the dash stick with a game
// controller, the pointer's point on the character's level without one) and the shot of a
// bow, crossbow or rifle. Part of TamarindController; reads CharacterInput.

#include "player/CharacterPart.hpp"

namespace canopy {

class CharacterAiming : public CharacterPart {
public:
    using CharacterPart::CharacterPart;

    static constexpr float kAimStep = 0.05f; // Per frame, not scaled by time.

    bool hipShooting = false;
    bool isAiming = false;
    float aimHorizontal = 0;
    float aimVertical = 0;
    float bowPull = 0;

    void DirectionalAiming();
    void Aiming();
    void toggle();
    /// A press of the pointer: a ranged stance that aims shoots.
    void shoot();
};

} // namespace canopy

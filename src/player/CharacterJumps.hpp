#pragma once
// The player's character's jumps: the jump from the ground, the fall's animation and the one
// double jump a time in the air, and what landing gives back. Part of TamarindController;
// reads CharacterInput's jump button.

#include "platform/time/Routine.hpp"
#include "player/CharacterPart.hpp"

namespace canopy {

class CharacterJumps : public CharacterPart {
public:
    using CharacterPart::CharacterPart;

    bool canJump = false;
    bool isJumping = false;
    bool doJump = false;
    bool doublejumping = true; // The double jump is allowed.
    bool canDoubleJump = false;
    bool isDoubleJumping = false;
    bool doublejumped = false;
    bool startFall = false;
    float jumpSpeed = 12;
    float doublejumpSpeed = 12;

    void Jumping();
    void _Jump();
    /// The ground probe found ground: the double jump and the fall start over.
    void land();

private:
    Routine runJump();
};

} // namespace canopy

#pragma once
// The player's character's rolls, dodges and turns on the spot. A dash of the dash stick past
// half way rolls the character the way the dash points, seen from the character: forward,
// right, backward or left. Part of TamarindController; reads CharacterInput's dash.

#include "platform/math/Vector3.hpp"
#include "platform/time/Routine.hpp"
#include "player/CharacterPart.hpp"

namespace canopy {

class CharacterDodges : public CharacterPart {
public:
    using CharacterPart::CharacterPart;

    float rollSpeed = 8;
    bool isRolling = false;
    float rollduration = 0;

    void Rolling();
    void _DirectionalRoll();
    void _Roll(int rollNumber);
    void _Dodge(int direction);
    void _Turning(int direction);

    /// The roll a dash direction asks for, from the character's axes: 1 forward, 2 right,
    /// 3 backward, 4 left, 0 for none (a zero direction or exactly on a 45° boundary).
    static int rollNumberFor(Vector3 dash, Vector3 forward, Vector3 up);

private:
    Routine runDirectionalRoll();
    Routine runRoll(int rollNumber);
    Routine runDodge(int direction);
    Routine runTurning(int direction);
};

} // namespace canopy

#pragma once
// The player's character's fighting: attacks by stance, side and weapons in hand (a standing
// attack of the listed kinds arms a blow), running and air attacks, kicks, specials, casts,
// and blocking with the block break. Part of TamarindController; reads CharacterInput's
// movement direction and block axis.

#include "platform/time/Routine.hpp"
#include "player/CharacterPart.hpp"
#include "player/CharacterWeapons.hpp"

#include <string>

namespace canopy {

class CharacterCombat : public CharacterPart {
public:
    using CharacterPart::CharacterPart;

    bool isBlocking = false;
    bool isCasting = false;
    int specialAttack = 0;

    void Attack(int attackSide);
    void RunningAttack(int attackSide);
    void AirAttack();
    void AttackKick(int kickSide);
    void Special(int special);
    void Cast(int attackSide, std::string type);
    void Blocking();
    void _BlockBreak();

    /// One attack's table row: the attack-number range, the lock and whether it arms a blow.
    struct AttackPlan {
        int first = 0; // Attack numbers first..last, inclusive.
        int last = 0;
        float lockTime = 0;
        bool arms = false;
    };
    /// The row of a standing attack (stance already out of relax, not the moving rows).
    static AttackPlan attackPlan(Weapon stance, int attackSide, int left, int right);

private:
    void movingAttack(int attackSide, const char* trigger);
    void standingAttack(int attackSide, const char* trigger);
    void castHands(int attackSide);
    Routine runBlockBreak();
};

} // namespace canopy

#pragma once
// The player's character on ladders: a ladder is a trigger volume whose parent's name holds
// "Ladder". Mounting takes a second, with gravity off and the character set at the ladder;
// while climbing the vertical axis climbs up or down, and the climb ends on the ground, in a
// volume whose parent's name holds "Volume", or when asked. Part of TamarindController;
// reads CharacterInput's vertical axis.

#include "platform/core/Ref.hpp"
#include "platform/time/Routine.hpp"
#include "player/CharacterPart.hpp"

namespace canopy {

class SceneObject;

class CharacterClimbing : public CharacterPart {
public:
    using CharacterPart::CharacterPart;

    static constexpr float kLadderOffset = 0.71f;

    float gravityTemp = 0; // The gravity a climb saved.
    bool isClimbing = false;
    bool isNearLadder = false;
    bool isNearCliff = false;
    Ref<SceneObject> ladder;
    Ref<SceneObject> cliff;

    void _Climbing();
    void ClimbPlayer();
    void EndClimbing();

    /// Not blocking, on the ground, not climbing yet, at a ladder.
    bool mayClimb() const;
    /// A mount is under way.
    bool mounting() const { return mounting_; }
    /// One move on the ladder by root motion: 1 up, 2 down, 3 off the top.
    void climbMove(int action);
    /// The per-frame step while climbing: the vertical axis climbs (or, while the stick rests,
    /// the action panel's hold on the ladder).
    void ladderStep();
    /// What the action panel's hold on the ladder held in its last pass: 1 up, -1 down, 0 none.
    void holdOnLadder(float vertical) { panelHold_ = vertical; }
    /// The ground probe found ground under the climbing character.
    void leaveAtGround();
    /// A trigger volume that is not water touched or left the character.
    void touch(SceneObject& volume);
    void leave(const SceneObject& volume);

private:
    Routine runClimbing();
    void restoreGravity();

    bool mounting_ = false;     // A climb's 1 s mount is running.
    bool gravitySaved_ = false; // gravityTemp holds what a climb saved.
    float panelHold_ = 0;
};

} // namespace canopy

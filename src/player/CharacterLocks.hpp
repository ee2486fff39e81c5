#pragma once
// The one lock every action of the player's character takes control away with: movement
// (canMove) and actions (canAction) are locked after a delay of at least a frame and, when
// the lock is timed, given back after a while. Locks do not nest: the first unlock frees
// what it names, and any unlock restarts the idle fidget. Part of TamarindController.

#include "platform/time/Routine.hpp"
#include "player/CharacterPart.hpp"

namespace canopy {

class CharacterLocks : public CharacterPart {
public:
    using CharacterPart::CharacterPart;

    bool canMove = true;
    bool canAction = true;

    void Lock(bool lockMovement, bool lockAction, bool timed, float delayTime, float lockTime);
    void _Lock(bool lockMovement, bool lockAction, bool timed, float delayTime, float lockTime);
    void LockMovement();
    void LockAction();
    void UnLock(bool movement, bool actions);

    /// Movement and actions locked after `delay` for `seconds`: what nearly every action takes.
    void lockBoth(float seconds, float delay = 0) { Lock(true, true, true, delay, seconds); }

private:
    Routine runLock(bool lockMovement, bool lockAction, bool timed, float delayTime,
                    float lockTime);
};

} // namespace canopy

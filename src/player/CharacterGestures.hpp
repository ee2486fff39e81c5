#pragma once
// The player's character's gestures (sit, sleep, stand, pick up, activate, drink, bow, yes,
// no, boost), the idle fidget that plays after a while of standing armed, and the idle
// conversation's talking clips. Part of TamarindController.

#include "platform/time/Routine.hpp"
#include "player/CharacterPart.hpp"

namespace canopy {

class CharacterGestures : public CharacterPart {
public:
    using CharacterPart::CharacterPart;

    static constexpr float kIdleStep = 0.01f; // Per frame, not scaled by time.

    bool isSitting = false;
    int numberOfConversationClips = 0;
    int currentConversation = 0;
    float idleTimer = 0;
    float idleTrigger = 0;

    void RandomIdle();
    void _ResetIdleTimer();
    void Sit();
    void Sleep();
    void Stand();
    void Pickup();
    void Activate();
    void Drink();
    void Bow();
    void No();
    void Yes();
    void Boost();
    void StartConversation();
    void StopConversation();
    void _PlayConversationClip();

private:
    /// "Action" = `action` and the action trigger, then a lock of `lockSeconds` unless 0.
    void play(int action, float lockSeconds);
    void sitDown(int action);
    Routine runResetIdleTimer();
    Routine runPlayConversationClip();
};

} // namespace canopy

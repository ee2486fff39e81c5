/*
 * Plays gestures by setting animator parameters and takes control away while they last. Most
 * gestures go through play, whose timed lock ends by itself; sitting and sleeping clear canMove
 * and canAction directly and last until Stand takes a timed lock, whose end gives both back. A
 * conversation is a chain of routines, each starting the next while currentConversation is not 0.
 */
#include "player/CharacterGestures.hpp"

#include "platform/animation/Animator.hpp"
#include "platform/scene/Runtime.hpp"
#include "player/TamarindController.hpp"

namespace canopy {

// The idle fidget.

void CharacterGestures::RandomIdle() {
    if (c_.movement().isMoving || c_.weapons().weapon == Weapon::RELAX || c_.aiming().isAiming) {
        return;
    }
    // Counts calls, not seconds: a trigger of 5 takes about 500 calls at 0.01 each.
    idleTimer += kIdleStep;
    if (idleTimer > idleTrigger) {
        c_.animator->setInteger("Action", 1);
        c_.animator->setTrigger("IdleTrigger");
        _ResetIdleTimer();
        // When this lock ends, UnLock resets the idle timer again and draws a new trigger.
        c_.locks().lockBoth(1.25f);
    }
}

void CharacterGestures::_ResetIdleTimer() {
    c_.startRoutine(runResetIdleTimer());
}

Routine CharacterGestures::runResetIdleTimer() {
    idleTrigger = c_.runtime().random().range(5.0f, 15.0f);
    idleTimer = 0;
    co_await waitSeconds(1);
    // A trigger still pending after a second is dropped, so it can't start a late fidget.
    c_.animator->resetTrigger("IdleTrigger");
}

// Gestures.

void CharacterGestures::play(int action, float lockSeconds) {
    c_.animator->setInteger("Action", action);
    c_.animator->setTrigger("ActionTrigger");
    if (lockSeconds > 0) {
        c_.locks().lockBoth(lockSeconds);
    }
}

void CharacterGestures::sitDown(int action) {
    play(action, 0); // Held until Stand.
    c_.locks().canAction = false;
    isSitting = true;
    c_.locks().canMove = false;
}

void CharacterGestures::Sit() {
    sitDown(0);
}

void CharacterGestures::Sleep() {
    sitDown(1);
}

void CharacterGestures::Stand() {
    c_.animator->setTrigger("ActionTrigger");
    isSitting = false;
    // Reads back what sitDown set: 0 for sitting, 1 for sleeping. Any other value takes no lock.
    const int action = c_.animator->getInteger("Action");
    if (action == 0) {
        c_.locks().lockBoth(1);
    } else if (action == 1) {
        c_.locks().lockBoth(2);
    }
}

void CharacterGestures::Pickup() {
    play(2, 1.4f);
}

void CharacterGestures::Activate() {
    play(3, 1.2f);
}

void CharacterGestures::Drink() {
    play(4, 1);
}

void CharacterGestures::Bow() {
    play(c_.randomRange(5, 7), 3);
}

void CharacterGestures::No() {
    play(7, 0);
}

void CharacterGestures::Yes() {
    play(8, 0);
}

void CharacterGestures::Boost() {
    play(9, 1);
}

// Conversation.

void CharacterGestures::StartConversation() {
    currentConversation = c_.randomRange(1, numberOfConversationClips + 1);
    c_.animator->setInteger("Talking", c_.randomRange(1, currentConversation));
    _PlayConversationClip();
    c_.locks().canMove = false;
    c_.locks().canAction = false;
}

void CharacterGestures::StopConversation() {
    currentConversation = 0;
    c_.animator->setInteger("Talking", 0);
    // Started without a name, so this ends nothing: control comes back when the running
    // routine wakes and finds no conversation.
    c_.stopRoutine("_PlayConversationClip");
}

void CharacterGestures::_PlayConversationClip() {
    c_.startRoutine(runPlayConversationClip());
}

Routine CharacterGestures::runPlayConversationClip() {
    // Tested before the wait, so after a stop the waking routine still sets one more clip; the
    // next one finds 0, clears it and returns control.
    if (currentConversation != 0) {
        co_await waitSeconds(2);
        c_.animator->setInteger("Talking", c_.randomRange(1, numberOfConversationClips + 1));
        _PlayConversationClip();
        co_return;
    }
    c_.animator->setInteger("Talking", 0);
    c_.locks().canAction = true;
    c_.locks().canMove = true;
}

} // namespace canopy

#include "player/CharacterLocks.hpp"

#include "platform/animation/Animator.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "player/TamarindController.hpp"

namespace canopy {

void CharacterLocks::Lock(bool lockMovement, bool lockAction, bool timed, float delayTime,
                          float lockTime) {
    _Lock(lockMovement, lockAction, timed, delayTime, lockTime);
}

void CharacterLocks::_Lock(bool lockMovement, bool lockAction, bool timed, float delayTime,
                           float lockTime) {
    c_.startRoutine(runLock(lockMovement, lockAction, timed, delayTime, lockTime));
}

Routine CharacterLocks::runLock(bool lockMovement, bool lockAction, bool timed, float delayTime,
                                float lockTime) {
    co_await waitSeconds(delayTime);
    if (lockMovement) {
        LockMovement();
    }
    if (lockAction) {
        LockAction();
    }
    if (timed) {
        co_await waitSeconds(lockTime);
        UnLock(lockMovement, lockAction);
    }
}

void CharacterLocks::LockMovement() {
    canMove = false;
    c_.animator->setBool("Moving", false);
    c_.rb->setVelocity(Vector3::zero());
    c_.rb->setAngularVelocity(Vector3::zero());
    c_.input().move = Vector3::zero();
    // Otherwise the movement step re-applies the last walking velocity through the lock.
    c_.movement().newVelocity = Vector3::zero();
    c_.animator->setApplyRootMotion(true);
}

void CharacterLocks::LockAction() {
    canAction = false;
    c_.headLook().pause();
}

void CharacterLocks::UnLock(bool movement, bool actions) {
    c_.gestures()._ResetIdleTimer();
    // A lock that ends during a climb would stop the mount halfway and free the character on
    // the ladder: the climb's own end gives movement back.
    if (movement && !c_.climbing().mounting() && !c_.movement().isClimbingState()) {
        canMove = true;
        c_.animator->setApplyRootMotion(false);
    }
    if (actions) {
        canAction = true;
        c_.headLook().resume();
    }
}

} // namespace canopy

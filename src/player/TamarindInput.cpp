// The character's input snapshot, camera-relative input, aim values, idle fidget and the
// lock mechanism every action uses.

#include "platform/animation/Animator.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/input/TouchControls.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/scene/Transform.hpp"
#include "player/TamarindController.hpp"

#include <algorithm>

namespace canopy {

// Each call overwrites the whole snapshot, so a press that nobody acts on before the next call is
// not remembered here.
void TamarindController::Inputs() {
    const TouchControls& c = input();
    inputJump = c.buttonDown("Jump");
    inputLightHit = c.buttonDown("LightHit");
    inputDeath = c.buttonDown("Death");
    inputUnarmed = c.buttonDown("Unarmed");
    inputShield = c.buttonDown("Shield");
    inputAttackL = c.buttonDown("AttackL");
    inputAttackR = c.buttonDown("AttackR");
    inputCastL = c.buttonDown("CastL");
    inputCastR = c.buttonDown("CastR");
    inputSwitchUpDown = c.axisRaw("SwitchUpDown");
    inputSwitchLeftRight = c.axisRaw("SwitchLeftRight");
    inputTargetBlock = c.axisRaw("TargetBlock");
    inputDashVertical = c.axisRaw("DashVertical");
    inputDashHorizontal = c.axisRaw("DashHorizontal");
    inputHorizontal = c.axisRaw("Horizontal");
    inputVertical = c.axisRaw("Vertical");
    inputStrafe = c.key("LeftShift");
    inputAiming = c.buttonDown("Aiming");
}

void TamarindController::UpdateAnimationSpeed() {
    animator->setFloat("AnimationSpeed", animationSpeed);
    animator->setSpeed(animationSpeed);
}

// Turns the stick axes into world directions on the ground plane, using the camera's heading, or
// world +z when there is no camera. UpdateMovement and AirControl consume the result.
void TamarindController::CameraRelativeInput() {
    Vector3 forward = Vector3::forward();
    if (sceneCamera) {
        const Transform& view = sceneCamera->transform();
        forward = view.forward();
        forward.y = 0;
        if (forward.sqrMagnitude() < 1e-12f) {
            // Looking straight down: the top of the picture is where forward would be.
            forward = view.up();
            forward.y = 0;
        }
        forward = forward.normalized();
    }
    // This is forward turned a quarter about up: (0, 0, 1) gives (1, 0, 0). It has unit length
    // because forward was normalised.
    const Vector3 right{forward.z, 0, -forward.x};
    // The dash direction is frozen during a roll, since UpdateMovement reads it on each step to
    // drive the roll and a moving stick would bend its path.
    if (!isRolling && !isAiming) {
        targetDashDirection = inputDashHorizontal * right + inputDashVertical * -forward;
    }
    // The length is not limited here: both axes at 1 give about 1.41. UpdateMovement caps it on
    // the ground and diagonalFactor tempers it in the air.
    inputVec = inputHorizontal * right + inputVertical * forward;
}

// Moves the aim values by 0.05 per call while a key is held, so going from 0 to 1 takes about
// twenty calls. Holding both keys of a pair cancels out away from the limits.
void TamarindController::DirectionalAiming() {
    const TouchControls& c = input();
    constexpr float kStep = 0.05f;
    const auto nudge = [&](float& value, const char* less, const char* more) {
        if (c.key(less)) {
            value -= kStep;
        }
        if (c.key(more)) {
            value += kStep;
        }
        value = std::clamp(value, -1.0f, 1.0f);
    };
    nudge(aimHorizontal, "Left", "Right");
    nudge(aimVertical, "Down", "Up");
    nudge(bowPull, "B", "N");
    animator->setFloat("AimHorizontal", aimHorizontal);
    animator->setFloat("AimVertical", aimVertical);
    animator->setFloat("BowPull", bowPull);
}

// Counts idle frames up to a random threshold. With idleTrigger between 5 and 15 and 0.01 per
// call, a fidget comes after roughly 500 to 1500 calls. Moving, aiming or relaxing pauses the
// count without clearing it.
void TamarindController::RandomIdle() {
    if (isMoving || weapon == Weapon::RELAX || isAiming) {
        return;
    }
    idleTimer += kIdleStep;
    if (idleTimer > idleTrigger) {
        animator->setInteger("Action", 1);
        animator->setTrigger("IdleTrigger");
        _ResetIdleTimer();
        Lock(true, true, true, 0, 1.25f);
    }
}

void TamarindController::_ResetIdleTimer() {
    startRoutine(runResetIdleTimer());
}

Routine TamarindController::runResetIdleTimer() {
    idleTrigger = runtime().random().range(5.0f, 15.0f);
    idleTimer = 0;
    co_await waitSeconds(1);
    // Withdraws a trigger the animator has not consumed within the second, so that the fidget
    // cannot start late, in the middle of something else.
    animator->resetTrigger("IdleTrigger");
}

// Locks.

void TamarindController::Lock(bool lockMovement, bool lockAction, bool timed, float delayTime,
                              float lockTime) {
    _Lock(lockMovement, lockAction, timed, delayTime, lockTime);
}

void TamarindController::_Lock(bool lockMovement, bool lockAction, bool timed, float delayTime,
                               float lockTime) {
    startRoutine(runLock(lockMovement, lockAction, timed, delayTime, lockTime));
}

// Waits, locks, and for a timed lock waits again and unlocks. Locks are plain flags and not
// counted, so when two overlap, the first to end already gives back what it locked. An untimed
// lock stays until something else calls UnLock.
Routine TamarindController::runLock(bool lockMovement, bool lockAction, bool timed, float delayTime,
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

void TamarindController::LockMovement() {
    canMove = false;
    animator->setBool("Moving", false);
    rb->setVelocity(Vector3::zero());
    rb->setAngularVelocity(Vector3::zero());
    inputVec = Vector3::zero();
    // Otherwise the movement step re-applies the last walking velocity through the lock.
    newVelocity = Vector3::zero();
    // With the body stopped, root motion lets the action's own animation carry the character;
    // UnLock switches it off again.
    animator->setApplyRootMotion(true);
}

void TamarindController::LockAction() {
    canAction = false;
    isHeadlook = false;
}

void TamarindController::UnLock(bool movement, bool actions) {
    // Restarting the idle count here keeps a fidget from following directly on an action.
    _ResetIdleTimer();
    // A lock that ends during a climb would stop the mount halfway and free the character on
    // the ladder: the climb's own end gives movement back.
    if (movement && !mounting_ && !isClimbingState()) {
        canMove = true;
        animator->setApplyRootMotion(false);
    }
    if (actions) {
        canAction = true;
        if (headLook) {
            isHeadlook = true;
        }
    }
}

// Called when a sheath or draw animation reaches the moment of the change. The flag releases
// runWeaponVisibility, which clears it again, and a timed runHideAllWeapons.
void TamarindController::WeaponSwitch() {
    weaponSwitch = true;
}

} // namespace canopy

/*
 * Runs jumps from the ground and fall flags that CharacterMovement keeps. On the ground Jumping
 * may start a jump; in the air it plays the fall and grants the double jump, and land resets these
 * flags once the probe finds ground.
 */
#include "player/CharacterJumps.hpp"

#include "platform/animation/Animator.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "player/TamarindController.hpp"

namespace canopy {

void CharacterJumps::Jumping() {
    const CharacterMovement& movement = c_.movement();
    if (movement.isGrounded) {
        if (canJump && doJump) {
            _Jump();
        }
        return;
    }
    canDoubleJump = true;
    canJump = false;
    if (movement.isFalling) {
        c_.animator->setInteger("Jumping", 2);
        // Fires the trigger once a fall, though this runs repeatedly.
        if (!startFall) {
            c_.animator->setTrigger("JumpTrigger");
            startFall = true;
        }
    }
    if (doublejumping && c_.input().jump && !doublejumped && movement.isFalling) {
        // Added to the falling speed: at -5, a jump speed of 12 leaves 7 upward.
        c_.rb->setVelocity(c_.rb->velocity() + doublejumpSpeed * Vector3::up());
        c_.animator->setInteger("Jumping", 3);
        doublejumped = true;
    }
}

void CharacterJumps::_Jump() {
    c_.startRoutine(runJump());
}

Routine CharacterJumps::runJump() {
    c_.weapons().leaveRelax();
    isJumping = true;
    canJump = false;
    // A standing jump on a slight slope would otherwise be held still.
    c_.movement().onAllowableSlope = false;
    Rigidbody& body = *c_.rb;
    body.setDrag(0);
    c_.animator->setInteger("Jumping", 1);
    c_.animator->setTrigger("JumpTrigger");
    body.setVelocity(body.velocity() + jumpSpeed * Vector3::up());
    // While isJumping holds, land can't restore canJump, even if the probe still reaches the
    // ground just after takeoff.
    co_await waitSeconds(0.5);
    isJumping = false;
}

void CharacterJumps::land() {
    startFall = false;
    doublejumped = false;
    canDoubleJump = false;
    if (!isJumping) {
        canJump = true;
        c_.animator->setInteger("Jumping", 0);
    }
}

} // namespace canopy

// The character's physics step (ground probe, extra gravity, air control, fall detection,
// walking velocity and facing) and its late step (the animator's velocity and movement
// flags, the head look).

#include "platform/animation/Animator.hpp"
#include "platform/animation/HeadLook.hpp"
#include "platform/navigation/NavMeshAgent.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/scene/Transform.hpp"
#include "player/TamarindController.hpp"

#include <algorithm>
#include <cmath>

namespace canopy {

namespace {

constexpr float kHeadLookStep = 0.03f;

/// Heading about up in degrees: 0 along +z, 90 along +x.
float headingOf(Vector3 direction) {
    return std::atan2(direction.x, direction.z) * 180.0f / 3.14159265f;
}

} // namespace

// The ground probe comes first because air control, the slope test and UpdateMovement rely on its
// isGrounded and distanceToGround. Swimming skips the probe and the extra gravity altogether.
void TamarindController::onFixedUpdate() {
    if (isSwimming()) {
        WaterControl();
        moveSpeed = UpdateMovement();
        return;
    }
    CheckForGrounded();
    rb->addForce({0, gravity, 0}, ForceMode::Acceleration);
    if (canMove && !isBlocking && !isClimbingState()) {
        AirControl();
    }
    // Falling is judged by vertical speed, below -1 by default, and not by the probe, so walking
    // down a small step does not count. A climb is excluded because the ladder holds the body.
    if (rb->velocity().y < fallingVelocity && !isClimbingState()) {
        isFalling = true;
        animator->setInteger("Jumping", 2);
        canJump = false;
        rb->setDrag(0);
    } else {
        isFalling = false;
        // The probe starts 0.1 above the feet, so flat ground reads about 0.1 and a larger
        // distance suggests a slope. At 0.3 with no input the flag is set, and UpdateMovement then
        // holds the body still so that it does not slide.
        if (!isJumping && isGrounded) {
            rb->setDrag(0);
            // Never while rolling: the roll itself would be held still.
            onAllowableSlope = distanceToGround > 0.11f && distanceToGround < slopeAmount &&
                               inputVec == Vector3::zero() && !isRolling;
        }
    }
    moveSpeed = UpdateMovement();
}

// Measures the distance to the ground and derives the grounded state. Without a physics service,
// or with nothing within the probe's length, the previous state stands.
void TamarindController::CheckForGrounded() {
    PhysicsWorld* physics = runtime().findService<PhysicsWorld>();
    if (!physics) {
        return;
    }
    const Vector3 origin = transform().position() + Vector3{0, kProbeLift, 0};
    const auto hit = physics->raycast(origin, Vector3::down(), kProbeLength);
    if (!hit) {
        return;
    }
    distanceToGround = hit->distance;
    if (distanceToGround < slopeAmount) {
        isGrounded = true;
        startFall = false;
        doublejumped = false;
        canDoubleJump = false;
        isFalling = false;
        fallTimer = 0;
        if (!isJumping) {
            canJump = true;
            animator->setInteger("Jumping", 0);
        }
        if (isClimbingState()) {
            climbOffGround();
        }
        return;
    }
    // Ground contact is given up late: at 0.009 per step the default delay of 0.2 is reached on
    // the 23rd step in a row without near ground, so small gaps do not make the character
    // airborne.
    fallTimer += kFallStep;
    if (fallTimer >= fallDelay) {
        isGrounded = false;
    }
}

// Ends a climb whose feet have reached the ground. The saved gravity is put back once, guarded by
// gravitySaved_, so an outdated gravityTemp cannot replace the current value.
void TamarindController::climbOffGround() {
    animator->setInteger("Action", 4);
    animator->setTrigger("ClimbLadderTrigger");
    if (gravitySaved_) {
        gravity = gravityTemp;
        gravitySaved_ = false;
    }
    rb->setUseGravity(true);
    // The state must leave CLIMBING before the lock below runs out, because UnLock refuses to
    // return movement during a climb.
    tamarindState = TamarindState::DEFAULT;
    Lock(true, true, true, 0, 1);
}

// An input of (1, 0, -1) has length 1.41, and 0.7 brings it to about 0.99, level with a straight
// push.
float TamarindController::diagonalFactor(Vector3 input) {
    return std::fabs(input.x) == 1 && std::fabs(input.z) == 1 ? 0.7f : 1.0f;
}

void TamarindController::AirControl() {
    if (isGrounded) {
        return;
    }
    // Steers in the air, then brakes softly beyond the limits instead of clamping: with v.x at 5
    // and a maximum of 2 the counter-acceleration is -3, and at -5 with a minimum of -2 it is +3.
    rb->addForce(inputVec * diagonalFactor(inputVec) * inAirSpeed, ForceMode::Acceleration);
    const Vector3 v = rb->velocity();
    if (v.x > maxVelocity) {
        rb->addForce({-std::max(v.x - maxVelocity, 0.0f), 0, 0}, ForceMode::Acceleration);
    }
    if (v.x < minVelocity) {
        rb->addForce({-std::min(v.x - minVelocity, 0.0f), 0, 0}, ForceMode::Acceleration);
    }
    if (v.z > maxVelocity) {
        rb->addForce({0, 0, -std::max(v.z - maxVelocity, 0.0f)}, ForceMode::Acceleration);
    }
    if (v.z < minVelocity) {
        rb->addForce({0, 0, -std::min(v.z - minVelocity, 0.0f)}, ForceMode::Acceleration);
    }
}

// Chooses the horizontal velocity for the current state, turns the character and writes the
// velocity to the body. The result is the raw input length, which onLateUpdate uses through
// moveSpeed to decide whether the character is moving.
float TamarindController::UpdateMovement() {
    Vector3 motion = inputVec;
    if (useMeshNav && !wasMeshNav_) {
        newVelocity = Vector3::zero(); // The agent moves the character from now on.
    }
    wasMeshNav_ = useMeshNav;
    if (isClimbingState()) {
        // The ladder holds the body and root motion moves it: a push from the wall it climbs
        // past would otherwise carry it on for good, with gravity off.
        newVelocity = Vector3::zero();
        rb->setVelocity(Vector3::zero());
    } else if (!isGrounded) {
        // Taking over the body's own velocity makes the write at the end keep the airborne
        // momentum that AirControl or the water built up.
        newVelocity = rb->velocity();
        if (isSwimming()) {
            newVelocity.y = 0;
        }
    } else {
        // Only lengths above 1 are cut, so a half-pushed stick still gives half speed.
        if (motion.magnitude() > 1) {
            motion = motion.normalized();
        }
        if (canMove && !isBlocking && !useMeshNav) {
            float speed = runSpeed;
            // Strafing without aiming, or an injury, takes precedence over sprinting, and
            // sprinting needs empty hands. With a sword drawn the sprint flag leaves the speed at
            // runSpeed.
            if ((isStrafing && !isAiming) || injured) {
                speed = walkSpeed;
            } else if (isSprinting && (weapon == Weapon::UNARMED || weapon == Weapon::RELAX)) {
                speed = sprintSpeed;
            }
            newVelocity = motion * speed;
        }
        // The roll replaces the stick's velocity and does not ask for canMove, so it travels even
        // while a lock is on.
        if (isRolling) {
            targetDashDirection = targetDashDirection.normalized();
            newVelocity = rollSpeed * targetDashDirection;
        }
    }
    if (isStrafing && weapon != Weapon::RELAX && !isSprinting) {
        // Without a target the heading is kept.
        if (target) {
            const Vector3 own = transform().position();
            const Vector3 direction = target->transform().position() - Vector3{own.x, 0, own.z};
            const float current = transform().eulerAngles().y;
            const float wanted = headingOf(direction);
            // The remainder picks the shorter way round: from 350 to 10 the plain difference is
            // -340, which becomes +20.
            const float delta = std::remainder(wanted - current, 360.0f);
            // rotationSpeed enters twice: 40 and a 0.02 s step allow 32 degrees.
            const float maxStep = rotationSpeed * runtime().time().deltaTime() * rotationSpeed;
            const float heading = current + std::clamp(delta, -maxStep, maxStep);
            transform().setRotation(Quaternion::euler(0, heading, 0));
        }
    } else if (isAiming && !isSprinting && weapon != Weapon::RELAX) {
        Aiming();
    } else if (canMove) {
        RotateTowardsMovementDir();
    }
    if (onAllowableSlope) {
        rb->setVelocity(Vector3::zero());
    } else {
        // The vertical speed is left to the body so that gravity and jumps keep working.
        rb->setVelocity({newVelocity.x, rb->velocity().y, newVelocity.z});
    }
    return inputVec.magnitude();
}

void TamarindController::RotateTowardsMovementDir() {
    if (inputVec == Vector3::zero()) {
        return;
    }
    if (weapon == Weapon::RELAX ||
        (!isStrafing && !isAiming && !isRolling && !isBlocking && !isClimbingState())) {
        // The fraction is capped at 1 so that a long step ends at the input's direction; 40 over
        // 0.02 s turns 0.8 of the way.
        const float fraction = runtime().time().deltaTime() * rotationSpeed;
        transform().setRotation(Quaternion::slerp(
            transform().rotation(), Quaternion::lookRotation(inputVec), std::min(fraction, 1.0f)));
    }
}

void TamarindController::onLateUpdate() {
    // Local axes let the animator tell forward from sideways motion. Dividing by runSpeed makes a
    // forward run 1, a walk of 1.35 about 0.23 and a sprint of 14 about 2.33.
    const Vector3 local = transform().inverseTransformDirection(rb->velocity());
    animator->setFloat("Velocity X", local.x / runSpeed);
    animator->setFloat("Velocity Z", local.z / runSpeed);
    if (!isDead && canMove) {
        isMoving = moveSpeed > 0;
        animator->setBool("Moving", isMoving);
        animator->setBool("Sprint", isSprinting);
    }
    // Must follow the writes above, because the agent's speed replaces the Velocity Z and Moving
    // values taken from the body. It is passed on undivided.
    if (useMeshNav && navMeshAgent && navMeshAgent->velocity() != Vector3::zero()) {
        animator->setBool("Moving", true);
        animator->setFloat("Velocity Z", navMeshAgent->velocity().magnitude());
    }
    if (headLookController) {
        const bool looking = canAction && isHeadlook && !isAiming;
        headLookController->setLookAtWeight(headLookController->lookAtWeight() +
                                            (looking ? kHeadLookStep : -kHeadLookStep));
    }
}

} // namespace canopy

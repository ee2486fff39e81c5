/*
 * Moves and turns the character, and reports its motion to the animator. physicsStep probes the
 * ground, applies gravity and air steering, detects a fall and then lets UpdateMovement write the
 * body's velocity. The order matters: each stage reads flags the earlier ones set, such as
 * isGrounded and onAllowableSlope. newVelocity persists between steps, so whatever takes control
 * away has to clear it to stop the character. lateStep uses the moveSpeed left by physicsStep.
 */
#include "player/CharacterMovement.hpp"

#include "platform/animation/Animator.hpp"
#include "platform/navigation/NavMeshAgent.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/registry/TypeInfo.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/scene/Transform.hpp"
#include "player/TamarindController.hpp"

#include <algorithm>
#include <cmath>

namespace canopy {

template <> const EnumInfo& enumInfo<TamarindState>() {
    static const EnumInfo info{
        "TamarindState",
        {{"DEFAULT", 0}, {"BLOCKING", 1}, {"STRAFING", 2}, {"CLIMBING", 3}, {"SWIMMING", 4}}};
    return info;
}

namespace {

/// Heading about up in degrees: 0 along +z, 90 along +x.
float headingOf(Vector3 direction) {
    return std::atan2(direction.x, direction.z) * 180.0f / 3.14159265f;
}

} // namespace

void CharacterMovement::physicsStep() {
    if (isSwimming()) {
        // Swimming skips the ground probe, gravity and fall detection, so their flags keep their
        // last values.
        c_.swimming().WaterControl();
        moveSpeed = UpdateMovement();
        return;
    }
    CheckForGrounded();
    c_.rb->addForce({0, gravity, 0}, ForceMode::Acceleration);
    if (c_.locks().canMove && !c_.combat().isBlocking && !isClimbingState()) {
        AirControl();
    }
    detectFall();
    moveSpeed = UpdateMovement();
}

void CharacterMovement::CheckForGrounded() {
    PhysicsWorld* physics = c_.runtime().findService<PhysicsWorld>();
    if (!physics) {
        return;
    }
    // Starting above the character's position lets the ray meet ground level with the feet. The
    // measured distance includes this lift, and so must slopeAmount.
    const Vector3 origin = c_.transform().position() + Vector3{0, kProbeLift, 0};
    const auto hit = physics->raycast(origin, Vector3::down(), kProbeLength);
    if (!hit) {
        return;
    }
    distanceToGround = hit->distance;
    if (distanceToGround < slopeAmount) {
        isGrounded = true;
        isFalling = false;
        fallTimer = 0;
        c_.jumps().land();
        if (isClimbingState()) {
            c_.climbing().leaveAtGround();
        }
        return;
    }
    // Counts probes rather than seconds. The character stays grounded until fallDelay is reached,
    // so a brief gap under the feet doesn't start a fall.
    fallTimer += kFallStep;
    if (fallTimer >= fallDelay) {
        isGrounded = false;
    }
}

void CharacterMovement::detectFall() {
    Rigidbody& body = *c_.rb;
    if (body.velocity().y < fallingVelocity && !isClimbingState()) {
        isFalling = true;
        c_.animator->setInteger("Jumping", 2);
        c_.jumps().canJump = false;
        body.setDrag(0);
        return;
    }
    isFalling = false;
    if (!c_.jumps().isJumping && isGrounded) {
        body.setDrag(0);
        // Never while rolling: the roll itself would be held still.
        onAllowableSlope = distanceToGround > 0.11f && distanceToGround < slopeAmount &&
                           c_.input().move == Vector3::zero() && !c_.dodges().isRolling;
    }
}

float CharacterMovement::diagonalFactor(Vector3 input) {
    // Evens out a full diagonal: (1, 0, 1) is about 1.41 long and becomes 0.99. Only exact values
    // of 1 or -1 on both axes count.
    return std::fabs(input.x) == 1 && std::fabs(input.z) == 1 ? 0.7f : 1.0f;
}

void CharacterMovement::AirControl() {
    if (isGrounded) {
        return;
    }
    Rigidbody& body = *c_.rb;
    const Vector3 move = c_.input().move;
    body.addForce(move * diagonalFactor(move) * inAirSpeed, ForceMode::Acceleration);
    limitFlatSpeed(body, body.velocity(), maxVelocity, minVelocity);
}

// Pushes against the excess on each world axis instead of clamping: with a limit of 6, a speed of
// 8 gets an acceleration of -2. The speed can therefore stay above the limit for a while. `least`
// is the bound for the negative direction, so -8 against -6 gets +2.
void CharacterMovement::limitFlatSpeed(Rigidbody& body, Vector3 v, float most, float least) {
    if (v.x > most) {
        body.addForce({-std::max(v.x - most, 0.0f), 0, 0}, ForceMode::Acceleration);
    }
    if (v.x < least) {
        body.addForce({-std::min(v.x - least, 0.0f), 0, 0}, ForceMode::Acceleration);
    }
    if (v.z > most) {
        body.addForce({0, 0, -std::max(v.z - most, 0.0f)}, ForceMode::Acceleration);
    }
    if (v.z < least) {
        body.addForce({0, 0, -std::min(v.z - least, 0.0f)}, ForceMode::Acceleration);
    }
}

float CharacterMovement::UpdateMovement() {
    Rigidbody& body = *c_.rb;
    // Cleared only on the step the agent takes over: walk no longer renews the velocity then, and
    // the last one would keep pushing the body.
    if (useMeshNav && !wasMeshNav_) {
        newVelocity = Vector3::zero(); // The agent moves the character from now on.
    }
    wasMeshNav_ = useMeshNav;
    if (isClimbingState()) {
        // The ladder holds the body and root motion moves it: a push from the wall it climbs
        // past would otherwise carry it on for good, with gravity off.
        newVelocity = Vector3::zero();
        body.setVelocity(Vector3::zero());
    } else if (!isGrounded) {
        newVelocity = body.velocity();
        if (isSwimming()) {
            newVelocity.y = 0;
        }
    } else {
        walk(c_.input().move);
    }
    face();
    if (onAllowableSlope) {
        body.setVelocity(Vector3::zero());
    } else {
        // Height comes from the body itself, so gravity and jumps are not overwritten.
        body.setVelocity({newVelocity.x, body.velocity().y, newVelocity.z});
    }
    // The strength of the input, not the body's speed; lateStep takes any value above 0 as moving.
    return c_.input().move.magnitude();
}

void CharacterMovement::walk(Vector3 motion) {
    // Only shortens: a half push still walks at half speed, while a diagonal is no faster than
    // straight ahead.
    if (motion.magnitude() > 1) {
        motion = motion.normalized();
    }
    // Locked, blocking or led by the agent, the last velocity is applied again.
    if (c_.locks().canMove && !c_.combat().isBlocking && !useMeshNav) {
        newVelocity = motion * walkingSpeed();
    }
    const CharacterDodges& dodges = c_.dodges();
    // A roll overrides the walking velocity even while movement is locked. The dash is normalized
    // in the shared input, so how far the stick was pushed doesn't change the roll's speed.
    if (dodges.isRolling) {
        Vector3& dash = c_.input().dash;
        dash = dash.normalized();
        newVelocity = dodges.rollSpeed * dash;
    }
}

float CharacterMovement::walkingSpeed() const {
    const Weapon stance = c_.weapons().weapon;
    // Comes before the sprint test, so an injured character walks even while sprinting.
    if ((isStrafing && !c_.aiming().isAiming) || injured) {
        return walkSpeed;
    }
    if (isSprinting && (stance == Weapon::UNARMED || stance == Weapon::RELAX)) {
        return sprintSpeed;
    }
    return runSpeed;
}

// The first match wins: facing the target, then aiming, then the movement direction. A relaxed or
// sprinting character skips the first two.
void CharacterMovement::face() {
    const Weapon stance = c_.weapons().weapon;
    if (isStrafing && stance != Weapon::RELAX && !isSprinting) {
        faceTarget();
    } else if (c_.aiming().isAiming && !isSprinting && stance != Weapon::RELAX) {
        c_.aiming().Aiming();
    } else if (c_.locks().canMove) {
        RotateTowardsMovementDir();
    }
}

void CharacterMovement::faceTarget() {
    if (!target) {
        return; // Without a target the heading is kept.
    }
    Transform& own = c_.transform();
    const Vector3 at = own.position();
    const Vector3 direction = target->transform().position() - Vector3{at.x, 0, at.z};
    const float current = own.eulerAngles().y;
    // Takes the shorter way round: from 350 to 10 degrees this is 20, not -340.
    const float delta = std::remainder(headingOf(direction) - current, 360.0f);
    // rotationSpeed counts twice, so doubling it quadruples the turn: a value of 10 allows 2
    // degrees in a 0.02 second frame.
    const float maxStep = rotationSpeed * c_.runtime().time().deltaTime() * rotationSpeed;
    const float heading = current + std::clamp(delta, -maxStep, maxStep);
    own.setRotation(Quaternion::euler(0, heading, 0));
}

void CharacterMovement::RotateTowardsMovementDir() {
    const Vector3 move = c_.input().move;
    if (move == Vector3::zero()) {
        return;
    }
    const bool free = !isStrafing && !c_.aiming().isAiming && !c_.dodges().isRolling &&
                      !c_.combat().isBlocking && !isClimbingState();
    // A relaxed character turns toward its movement even in the states that `free` rules out.
    if (c_.weapons().weapon == Weapon::RELAX || free) {
        Transform& own = c_.transform();
        // Capped at 1 below, so a long frame ends on the movement direction and doesn't turn past
        // it.
        const float fraction = c_.runtime().time().deltaTime() * rotationSpeed;
        own.setRotation(Quaternion::slerp(own.rotation(), Quaternion::lookRotation(move),
                                          std::min(fraction, 1.0f)));
    }
}

void CharacterMovement::lateStep() {
    Animator& animator = *c_.animator;
    // In the character's own axes and divided by runSpeed, so running straight ahead gives a Z of
    // 1 and stepping sideways shows up in X.
    const Vector3 local = c_.transform().inverseTransformDirection(c_.rb->velocity());
    animator.setFloat("Velocity X", local.x / runSpeed);
    animator.setFloat("Velocity Z", local.z / runSpeed);
    // Skipped while locked or dead, so the "Moving" that LockMovement or the death set to false is
    // not switched back on.
    if (!c_.health().isDead && c_.locks().canMove) {
        isMoving = moveSpeed > 0;
        animator.setBool("Moving", isMoving);
        animator.setBool("Sprint", isSprinting);
    }
    const NavMeshAgent* agent = c_.navMeshAgent.get();
    // An agent moves the character without any stick input, so its own velocity has to overrule
    // the values set above.
    if (useMeshNav && agent && agent->velocity() != Vector3::zero()) {
        animator.setBool("Moving", true);
        animator.setFloat("Velocity Z", agent->velocity().magnitude());
    }
}

} // namespace canopy

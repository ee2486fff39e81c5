// The character's actions: attacks, kicks, specials, casts, blocking, rolls, dodges, turns,
// jumps, the aiming turn, ladders, water, gestures and idle conversation. Each sets the
// animator's parameters, fires a trigger and, as a rule, locks for a fixed time.

#include "platform/animation/Animator.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/input/TouchControls.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/ParticleEmitter.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/scene/Transform.hpp"
#include "player/TamarindController.hpp"

#include <cmath>
#include <numbers>

namespace canopy {

namespace {

// How far from the rung runClimbing places the character, measured along the rung's normal.
constexpr float kLadderOffset = 0.71f;
constexpr int kSplashParticles = 30;

bool contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

/// Lock time of the standing one-handed rows: longer for the item, dagger, pistol and spear.
float ruleL(int left, int right) {
    return left == 12 || left == 14 || right == 13 || right == 15 || right == 19 ? 0.75f : 0.7f;
}

} // namespace

// Attacks.

TamarindController::AttackPlan TamarindController::attackPlan(Weapon stance, int side, int left,
                                                              int right) {
    // Each row holds the lowest and highest Action number, both included, the lock time and
    // whether the blow arms the weapon. UNARMED with side 2, left 0 and right 9, for example,
    // gives 8 to 14, a lock of 0.7 and an armed blow.
    switch (stance) {
    case Weapon::UNARMED:
    case Weapon::ARMED:
    case Weapon::ARMEDSHIELD:
        if (side == 1) {
            const int last = left == 14 ? 4 : (left == 8 ? 7 : 3);
            return {1, last, ruleL(left, right), false};
        }
        if (side == 2) {
            if (right == 15) {
                return {5, 9, ruleL(left, right), true};
            }
            if (right == 9) {
                return {8, 14, ruleL(left, right), true};
            }
            if (right == 19) {
                return {1, 7, ruleL(left, right), true};
            }
            return {4, 6, ruleL(left, right), true};
        }
        if (side == 3) {
            return {1, 3, 0.75f, false};
        }
        // A side outside 1 to 3 has a last number of 0, which Attack turns into Action 0 without a
        // random draw.
        return {0, 0, ruleL(left, right), false};
    case Weapon::TWOHANDSWORD:
        return {1, 10, 1.1f, true};
    case Weapon::TWOHANDSPEAR:
        return {1, 9, 1.1f, true};
    case Weapon::TWOHANDCLUB:
        return {1, 9, 1.1f, false};
    case Weapon::RIFLE:
        return {1, 2, 1.1f, false};
    case Weapon::SHIELD:
        return {1, 1, 1.1f, true};
    case Weapon::TWOHANDAXE:
        return {1, 5, 1.5f, true};
    case Weapon::STAFF:
        return {1, 5, 1.0f, true};
    case Weapon::TWOHANDBOW:
    case Weapon::TWOHANDCROSSBOW:
        return {1, 5, 0.75f, true};
    case Weapon::RELAX:
        break;
    }
    return {};
}

void TamarindController::Attack(int attackSide) {
    const char* trigger = attackSide == 3 ? "AttackDualTrigger" : "AttackTrigger";
    // The order of these tests decides the attack: when no action is allowed only Action 0 is
    // played, then the air and running cases go to their own methods, and what is left may use
    // attackPlan. Only that last path arms the weapon and locks here.
    if (!canAction) {
        animator->setInteger("Action", 0);
        animator->setTrigger(trigger);
        return;
    }
    if (!isGrounded) {
        AirAttack();
        return;
    }
    if (isMoving) {
        RunningAttack(attackSide);
        return;
    }
    leaveRelax();
    const bool oneHanded = weapon == Weapon::ARMED || weapon == Weapon::ARMEDSHIELD;
    if (oneHanded && inputVec != Vector3::zero()) {
        // The moving one-handed rows: no lock, nothing armed.
        if (attackSide >= 1 && attackSide <= 3) {
            animator->setInteger("Attack", attackSide == 2 ? 4 : 1);
            animator->setTrigger(trigger);
        }
        animator->setInteger("Action", 0);
        animator->setTrigger(trigger);
        return;
    }
    const bool standingOneHand = weapon == Weapon::UNARMED || oneHanded;
    if (standingOneHand && (attackSide == 1 || attackSide == 2)) {
        animator->setInteger("AttackSide", attackSide);
    }
    if (weapon == Weapon::TWOHANDSWORD || weapon == Weapon::TWOHANDSPEAR) {
        runtime().log().info("tick tock");
    }
    const AttackPlan plan = attackPlan(weapon, attackSide, leftWeapon, rightWeapon);
    // The bound passed is one past the last number because randomRange leaves its upper end out:
    // the two-handed sword asks for (1, 11) and gets 1 to 10.
    const int n = plan.last > 0 ? randomRange(plan.first, plan.last + 1) : 0;
    if (plan.arms) {
        // SwordAttack::onTriggerEnter reads this and clears it at the first contact that uses the
        // blow. Nothing in this method takes it back when the lock runs out.
        cuttingTree = true;
    }
    Lock(true, true, true, 0, plan.lockTime);
    animator->setInteger("Action", n);
    animator->setTrigger(trigger);
}

void TamarindController::RunningAttack(int attackSide) {
    runtime().log().info("RunningAttack: " + std::to_string(attackSide));
    animator->setInteger("Action", 1);
    animator->setTrigger("AttackTrigger");
}

void TamarindController::AirAttack() {
    animator->setInteger("Action", 1);
    animator->setTrigger("AttackTrigger");
    // An attack in the air also adds jumpSpeed upward, as runJump does not ask whether the
    // character stands on the ground.
    _Jump();
}

void TamarindController::AttackKick(int kickSide) {
    if (!isGrounded) {
        return;
    }
    leaveRelax();
    animator->setInteger("Action", kickSide);
    animator->setTrigger("AttackKickTrigger");
    Lock(true, true, true, 0, 0.8f);
}

void TamarindController::Special(int special) {
    leaveRelax();
    // Works as a switch: while a special is running, any call ends it, and the argument counts
    // only when none is. Special(1) called twice starts one and then ends it.
    if (specialAttack != 0) {
        animator->setTrigger("SpecialEndTrigger");
        Lock(true, true, true, 0, 0.6f);
        UnLock(true, true);
        specialAttack = 0;
        return;
    }
    specialAttack = special;
    animator->setInteger("Action", special);
    animator->setTrigger("SpecialAttackTrigger");
    Lock(true, true, true, 0, 0.5f);
}

void TamarindController::Cast(int attackSide, std::string type) {
    leaveRelax();
    if (attackSide == 0) {
        animator->setTrigger("CastEndTrigger");
        canAction = true;
        isCasting = false;
        Lock(true, true, true, 0, 0.1f);
        return;
    }
    // Side 4 is a cast with no side chosen. LeftRight becomes 3 with both hands empty, 1 with only
    // the left empty and 2 with only the right empty; with both full it keeps its earlier value.
    if (attackSide == 4) {
        if (leftWeapon == 0 && rightWeapon == 0) {
            animator->setInteger("LeftRight", 3);
        } else if (leftWeapon == 0) {
            animator->setInteger("LeftRight", 1);
        } else if (rightWeapon == 0) {
            animator->setInteger("LeftRight", 2);
        }
    } else {
        animator->setInteger("LeftRight", attackSide);
    }
    // The upper bound of the attack draw below, itself left out: 3 gives Action 1 or 2 to the
    // stances named here, 4 gives 1 to 3 to the rest.
    int k = 4;
    if (weapon == Weapon::UNARMED || weapon == Weapon::STAFF || weapon == Weapon::ARMED) {
        k = 3;
        if (isGrounded) {
            // One draw of 1 or 2 is moved into a pair of numbers for each type: buff 1 and 2, AOE
            // 3 and 4, summon 5 and 6.
            const int n = randomRange(1, 3);
            if (type == "buff") {
                animator->setInteger("Action", n);
            } else if (type == "AOE") {
                animator->setInteger("Action", n + 2);
            } else if (type == "summon") {
                animator->setInteger("Action", n + 4);
            }
        }
    }
    // In the air LeftRight may already have changed, but no trigger fires, nothing locks and
    // isCasting stays as it was.
    if (!isGrounded) {
        return;
    }
    if (type == "attack") {
        animator->setInteger("Action", randomRange(1, k));
        animator->setTrigger("AttackCastTrigger");
    } else {
        animator->setTrigger("CastTrigger");
    }
    // Stays set past the lock below; within this method only a call with side 0 clears it.
    isCasting = true;
    canAction = false;
    Lock(true, true, false, 0, 0.8f);
}

// Blocking.

void TamarindController::Blocking() {
    // The input must fall below -0.1, so small readings around zero do not block. Losing the
    // ground or canAction ends the block on the next call.
    if (inputTargetBlock < -0.1f && canAction && isGrounded) {
        // Tested before the flag is set, so the trigger fires at the start of a block and not on
        // each call while it lasts.
        if (!isBlocking) {
            animator->setTrigger("BlockTrigger");
        }
        isBlocking = true;
        animator->setBool("Blocking", true);
        rb->setVelocity(Vector3::zero());
        rb->setAngularVelocity(Vector3::zero());
        inputVec = Vector3::zero();
        newVelocity = Vector3::zero(); // Or a block while running slides on.
    } else {
        isBlocking = false;
        animator->setBool("Blocking", false);
    }
}

void TamarindController::_BlockBreak() {
    startRoutine(runBlockBreak());
}

Routine TamarindController::runBlockBreak() {
    // Root motion is on for the one second of the wait and is then switched off, whatever it was
    // before.
    animator->setApplyRootMotion(true);
    animator->setTrigger("BlockBreakTrigger");
    co_await waitSeconds(1);
    animator->setApplyRootMotion(false);
}

// Rolls, dodges and turns.

void TamarindController::Rolling() {
    if (isRolling || !isGrounded || isAiming) {
        return;
    }
    const TouchControls& c = input();
    const float v = c.axisSmoothed("DashVertical");
    const float h = c.axisSmoothed("DashHorizontal");
    // Half deflection on either axis starts a roll, but the direction does not come from these
    // readings: runDirectionalRoll takes it from targetDashDirection, which must be set by then.
    if (v > 0.5f || v < -0.5f || h > 0.5f || h < -0.5f) {
        _DirectionalRoll();
    }
}

int TamarindController::rollNumberFor(Vector3 dash, Vector3 forward, Vector3 up) {
    // The result is the dash's angle from forward, turning toward the right, cut into four
    // quarters: 1 forward, 2 right, 3 back, 4 left. acos gives the unsigned angle to the back
    // vector, the cross product gives its sign, and adding 180 moves zero to forward. A dash to
    // the right is 90 from back with sign -1, so -90 + 180 = 90, roll 2.
    const Vector3 back = -forward;
    const double lengths = static_cast<double>(dash.magnitude()) * back.magnitude();
    if (lengths < 1e-9) {
        return 0; // No direction, no roll.
    }
    // Rounding can push the quotient slightly past 1, where acos would return NaN.
    const double cosine = std::clamp(dot(dash, back) / lengths, -1.0, 1.0);
    const double a = std::acos(cosine) * 180.0 / std::numbers::pi;
    const double s = dot(up, cross(dash, forward)) >= 0 ? 1.0 : -1.0;
    double b = std::fmod(s * a + 180.0, 360.0);
    // To a thousandth of a degree, so that a dash along a diagonal lands on its boundary.
    b = std::round(b * 1000.0) / 1000.0;
    if (b > 315 || b < 45) {
        return 1;
    }
    if (b > 45 && b < 135) {
        return 2;
    }
    if (b > 135 && b < 225) {
        return 3;
    }
    if (b > 225 && b < 315) {
        return 4;
    }
    // Exactly 45, 135, 225 or 315 fails all the strict comparisons, so a dash along a pure
    // diagonal gives no roll.
    return 0;
}

void TamarindController::_DirectionalRoll() {
    startRoutine(runDirectionalRoll());
}

Routine TamarindController::runDirectionalRoll() {
    const int roll = rollNumberFor(targetDashDirection, transform().forward(), transform().up());
    if (roll != 0) {
        _Roll(roll);
    }
    co_return;
}

void TamarindController::_Roll(int rollNumber) {
    startRoutine(runRoll(rollNumber));
}

Routine TamarindController::runRoll(int rollNumber) {
    AnimatorDebug();
    leaveRelax();
    animator->setInteger("Action", rollNumber);
    animator->setTrigger("RollTrigger");
    // A roll keeps its own time instead of calling Lock. isRolling stops Rolling() from starting
    // another until rollduration has passed, and canAction is then set to true whatever it was
    // before.
    isRolling = true;
    canAction = false;
    co_await waitSeconds(rollduration);
    isRolling = false;
    canAction = true;
}

void TamarindController::_Dodge(int direction) {
    startRoutine(runDodge(direction));
}

Routine TamarindController::runDodge(int direction) {
    leaveRelax();
    animator->setInteger("Action", direction);
    animator->setTrigger("DodgeTrigger");
    Lock(true, true, true, 0, 0.55f);
    // Nothing is waited for here; the statement makes the function a coroutine, so that it can be
    // started like the other routines.
    co_return;
}

void TamarindController::_Turning(int direction) {
    startRoutine(runTurning(direction));
}

Routine TamarindController::runTurning(int direction) {
    // Any other direction is ignored, without a lock.
    if (direction == 1 || direction == 2) {
        Lock(true, true, true, 0, 0.55f);
        animator->setTrigger(direction == 1 ? "TurnLeftTrigger" : "TurnRightTrigger");
    }
    co_return;
}

// Jumps.

void TamarindController::Jumping() {
    if (isGrounded) {
        if (canJump && doJump) {
            _Jump();
        }
        return;
    }
    canDoubleJump = true;
    canJump = false;
    if (isFalling) {
        animator->setInteger("Jumping", 2);
        // Jumping is written on each call during a fall, but the trigger fires only while
        // startFall is false, or the clip would restart on each call.
        if (!startFall) {
            animator->setTrigger("JumpTrigger");
            startFall = true;
        }
    }
    // The second jump needs a press while falling and works once until doublejumped is cleared.
    // The speed is added to the fall and does not replace it: falling at 4 with a doublejumpSpeed
    // of 10 leaves 6 upward.
    if (doublejumping && inputJump && !doublejumped && isFalling) {
        rb->setVelocity(rb->velocity() + doublejumpSpeed * Vector3::up());
        animator->setInteger("Jumping", 3);
        doublejumped = true;
    }
}

void TamarindController::_Jump() {
    startRoutine(runJump());
}

Routine TamarindController::runJump() {
    leaveRelax();
    isJumping = true;
    canJump = false;
    // A standing jump on a slight slope would otherwise be held still.
    onAllowableSlope = false;
    // Drag would slow the rise.
    rb->setDrag(0);
    animator->setInteger("Jumping", 1);
    animator->setTrigger("JumpTrigger");
    rb->setVelocity(rb->velocity() + jumpSpeed * Vector3::up());
    // isJumping covers only the first half second and not the whole flight, and canJump is not
    // given back here.
    co_await waitSeconds(0.5);
    isJumping = false;
}

// The aiming turn.

void TamarindController::Aiming() {
    const TouchControls& c = input();
    if (!c.connectedControllers().empty()) {
        // Within 0.1 of the centre on both axes the character keeps its facing, which also keeps a
        // zero vector out of normalized().
        if (std::fabs(inputDashHorizontal) > 0.1f || std::fabs(inputDashVertical) > 0.1f) {
            const Vector3 look = Vector3{inputDashHorizontal, 0, -inputDashVertical}.normalized();
            transform().setRotation(Quaternion::lookRotation(look));
        }
        return;
    }
    const Vector3 own = transform().position();
    Vector3 lookAt = Vector3::zero(); // A miss turns toward the world origin.
    if (const Camera* camera = Camera::main(runtime())) {
        const Ray ray = camera->screenPointToRay(c.pointerPosition());
        // Meets the pointer's ray with the horizontal plane at the character's height. From a
        // camera 10 above it, with a direction whose y is -0.5, t is -10 / -0.5 = 20. A ray
        // parallel to the plane, or one that would meet it behind its origin (t below 0), counts
        // as a miss.
        if (std::fabs(ray.direction.y) > 1e-9f) {
            const float t = (own.y - ray.origin.y) / ray.direction.y;
            if (t >= 0) {
                lookAt = ray.origin + ray.direction * t;
            }
        }
    }
    // Using the character's own height at both ends keeps the turn level. A target right at its
    // position gives no direction, and the test below then leaves the rotation alone.
    const Vector3 direction = Vector3{lookAt.x, own.y, lookAt.z} - own;
    if (direction.sqrMagnitude() > 1e-12f) {
        transform().setRotation(Quaternion::lookRotation(direction));
    }
}

// Ladders.

void TamarindController::_Climbing() {
    // A second start during the mount would save the climb's own zero gravity.
    if (mounting_) {
        return;
    }
    if (!ladder) {
        runtime().log().error("TamarindController on " + object().path() + ": no ladder to climb");
        return;
    }
    startRoutine(runClimbing());
}

Routine TamarindController::runClimbing() {
    // Stays true until the state becomes CLIMBING a second later. In between climbStep does
    // nothing, as it asks for that state. Gravity, root motion and canMove, all changed here, are
    // put back by EndClimbing.
    mounting_ = true;
    gravityTemp = gravity;
    gravitySaved_ = true;
    gravity = 0;
    rb->setUseGravity(false);
    // The body's walking velocity would carry the character off the ladder.
    rb->setVelocity(Vector3::zero());
    newVelocity = Vector3::zero();
    animator->setApplyRootMotion(true);
    animator->setInteger("Action", 6);
    animator->setTrigger("ClimbLadderTrigger");
    const Transform& rung = ladder->transform();
    // With forward (0, 0, 1) and right (1, 0, 0) the product is (0, 1, 0), the rung's own up axis.
    // Only x and z of the offset are used, so it moves the character only if that axis is tilted
    // from the vertical.
    const Vector3 n = cross(rung.forward(), rung.right());
    const Vector3 spot = rung.position() + n.normalized() * kLadderOffset;
    // The height is set to 0 whatever the rung's height is.
    transform().setPosition({spot.x, 0, spot.z});
    const Vector3 own = transform().eulerAngles();
    // Takes only the heading from the rung; the character keeps its own tilt.
    transform().setRotation(Quaternion::euler(own.x, rung.eulerAngles().y, own.z));
    canMove = false;
    co_await waitSeconds(1);
    tamarindState = TamarindState::CLIMBING;
    mounting_ = false;
}

void TamarindController::ClimbPlayer() {
    // One call serves both ends of a climb: on the ladder it plays the climb-off move, otherwise
    // it starts a climb under the same conditions as the panel.
    if (isClimbingState() && isNearLadder) {
        animator->setApplyRootMotion(true);
        animator->setInteger("Action", 3);
        animator->setTrigger("ClimbLadderTrigger");
    } else if (!isBlocking && isGrounded && !isClimbingState() && isNearLadder) {
        _Climbing();
    }
}

void TamarindController::EndClimbing() {
    // This can run with no climb before it, since onTriggerEnter calls it for a Volume and
    // GUIControls from its hook.
    tamarindState = TamarindState::DEFAULT;
    // Only what a climb saved: otherwise gravityTemp's 0 would switch gravity off for good.
    if (gravitySaved_) {
        gravity = gravityTemp;
        gravitySaved_ = false;
    }
    rb->setUseGravity(true);
    animator->setApplyRootMotion(false);
    isClimbing = false;
    canMove = true;
}

void TamarindController::onTriggerEnter(Collider& other) {
    SceneObject& o = other.object();
    // Water is told by the collider's own layer, ladders and volumes by the parent's name, and a
    // cliff by its own name, which is looked at only when the object has no parent. Part of a name
    // is enough, so a parent called "Ladder 2" counts.
    if (o.layer() == kWaterLayer) {
        enterWater();
    } else if (const SceneObject* parent = o.parent()) {
        if (contains(parent->name(), "Ladder")) {
            isNearLadder = true;
            // The struck child is kept, not the parent whose name matched; runClimbing takes its
            // position and heading from it.
            ladder = Ref<SceneObject>(o);
        }
        if (contains(parent->name(), "Volume")) {
            runtime().log().info("end");
            EndClimbing();
        }
    } else if (contains(o.name(), "Cliff")) {
        isNearCliff = true;
        cliff = Ref<SceneObject>(o);
    }
}

void TamarindController::onTriggerExit(Collider& other) {
    SceneObject& o = other.object();
    if (o.layer() == kWaterLayer) {
        leaveWater();
    } else if (const SceneObject* parent = o.parent();
               parent && contains(parent->name(), "Ladder")) {
        isNearLadder = false;
        ladder = Ref<SceneObject>();
    }
}

// Water.

void TamarindController::enterWater() {
    tamarindState = TamarindState::SWIMMING;
    // Switched off here together with gravity; leaveWater switches both back on, so the two
    // methods must stay a pair.
    canAction = false;
    rb->setUseGravity(false);
    animator->setTrigger("SwimTrigger");
    animator->setBool("Swimming", true);
    animator->setInteger("Weapon", 0);
    weapon = Weapon::UNARMED;
    _WeaponVisibility(leftWeapon, false, true);
    animator->setInteger("RightWeapon", 0);
    animator->setInteger("LeftWeapon", 0);
    animator->setInteger("LeftRight", 0);
    if (FXSplash) {
        FXSplash->emit(kSplashParticles);
    }
}

void TamarindController::leaveWater() {
    tamarindState = TamarindState::DEFAULT;
    canAction = true;
    rb->setUseGravity(true);
    // The same value that Jumping() writes for a fall.
    animator->setInteger("Jumping", 2);
    animator->setBool("Swimming", false);
    // Undoes the wider radius that WaterControl may have left.
    capCollider->setRadius(0.5f);
}

void TamarindController::WaterControl() {
    AscendDescend();
    Vector3 v = rb->velocity();
    // Damping for each call, not scaled by time, so its strength depends on how often this runs. A
    // speed of 10 becomes 9.85 on y and 9.8 on x and z.
    v = {v.x, v.y * 0.985f, v.z};
    v = {v.x * 0.98f, v.y, v.z * 0.98f};
    rb->setVelocity(v);
    capCollider->setRadius(moveSpeed < 0.1f ? 0.5f : 1.5f);
    rb->addForce(inputVec * diagonalFactor(inputVec) * inWaterSpeed, ForceMode::Acceleration);
    // A soft limit: the excess itself becomes the opposing acceleration. At 8 with a limit of 6, x
    // is pushed by -2; at -8 with a minVelocity of -6, by +2. The z axis works the same way, while
    // y has only the damping.
    if (v.x > inWaterSpeed) {
        rb->addForce({-std::max(v.x - inWaterSpeed, 0.0f), 0, 0}, ForceMode::Acceleration);
    }
    if (v.x < minVelocity) {
        rb->addForce({-std::min(v.x - minVelocity, 0.0f), 0, 0}, ForceMode::Acceleration);
    }
    if (v.z > inWaterSpeed) {
        rb->addForce({0, 0, -std::max(v.z - inWaterSpeed, 0.0f)}, ForceMode::Acceleration);
    }
    if (v.z < minVelocity) {
        rb->addForce({0, 0, -std::min(v.z - minVelocity, 0.0f)}, ForceMode::Acceleration);
    }
}

void TamarindController::AscendDescend() {
    if (!doJump) {
        return;
    }
    animator->setTrigger("JumpTrigger");
    // Strafing turns the jump input into a dive. Either way the speed is added on each call while
    // doJump holds, and the damping in WaterControl works against it.
    if (isStrafing) {
        animator->setBool("Strafing", true);
        rb->setVelocity(rb->velocity() - inWaterSpeed * Vector3::up());
    } else {
        rb->setVelocity(rb->velocity() + inWaterSpeed * Vector3::up());
    }
}

// Gestures.

void TamarindController::Sit() {
    // Stand reads this number back to choose its lock, so nothing should overwrite Action while
    // the character sits.
    animator->setInteger("Action", 0);
    animator->setTrigger("ActionTrigger");
    canAction = false;
    isSitting = true;
    canMove = false;
}

void TamarindController::Sleep() {
    animator->setInteger("Action", 1);
    animator->setTrigger("ActionTrigger");
    canAction = false;
    // Sleeping counts as sitting, so that Stand ends it too; Action 1 is what tells the two apart.
    isSitting = true;
    canMove = false;
}

void TamarindController::Stand() {
    animator->setTrigger("ActionTrigger");
    isSitting = false;
    // Still holds what Sit or Sleep wrote: 0 locks for 1 second and 1 for 2 seconds. With any
    // other number there is no lock.
    const int action = animator->getInteger("Action");
    if (action == 0) {
        Lock(true, true, true, 0, 1);
    } else if (action == 1) {
        Lock(true, true, true, 0, 2);
    }
}

void TamarindController::Pickup() {
    animator->setInteger("Action", 2);
    animator->setTrigger("ActionTrigger");
    Lock(true, true, true, 0, 1.4f);
}

void TamarindController::Activate() {
    animator->setInteger("Action", 3);
    animator->setTrigger("ActionTrigger");
    Lock(true, true, true, 0, 1.2f);
}

void TamarindController::Drink() {
    animator->setInteger("Action", 4);
    animator->setTrigger("ActionTrigger");
    Lock(true, true, true, 0, 1);
}

void TamarindController::Bow() {
    // Gives 5 or 6, as the upper bound is left out; 7 belongs to No.
    animator->setInteger("Action", randomRange(5, 7));
    animator->setTrigger("ActionTrigger");
    Lock(true, true, true, 0, 3);
}

void TamarindController::No() {
    // No and Yes take no lock, so they leave canAction and canMove as they are.
    animator->setInteger("Action", 7);
    animator->setTrigger("ActionTrigger");
}

void TamarindController::Yes() {
    animator->setInteger("Action", 8);
    animator->setTrigger("ActionTrigger");
}

void TamarindController::Boost() {
    animator->setInteger("Action", 9);
    animator->setTrigger("ActionTrigger");
    Lock(true, true, true, 0, 1);
}

// Conversation.

void TamarindController::StartConversation() {
    // Any value but 0 marks a conversation as running. It must be set before the clip routine
    // starts, because that routine gives control back at once when it finds 0.
    currentConversation = randomRange(1, numberOfConversationClips + 1);
    animator->setInteger("Talking", randomRange(1, currentConversation));
    _PlayConversationClip();
    canMove = false;
    canAction = false;
}

void TamarindController::StopConversation() {
    currentConversation = 0;
    animator->setInteger("Talking", 0);
    // Started without a name, so this ends nothing: control comes back when the running
    // routine wakes and finds no conversation.
    stopRoutine("_PlayConversationClip");
}

void TamarindController::_PlayConversationClip() {
    startRoutine(runPlayConversationClip());
}

Routine TamarindController::runPlayConversationClip() {
    // The talk is a chain of routines: each waits 2 seconds, chooses a new Talking number and
    // starts the next. The mark is tested only at the start of a link, so after StopConversation
    // the waiting link still writes one more number. The link it starts then finds 0, resets
    // Talking and gives back canAction and canMove, as much as 2 seconds after the stop.
    if (currentConversation != 0) {
        co_await waitSeconds(2);
        animator->setInteger("Talking", randomRange(1, numberOfConversationClips + 1));
        _PlayConversationClip();
        co_return;
    }
    animator->setInteger("Talking", 0);
    canAction = true;
    canMove = true;
}

} // namespace canopy

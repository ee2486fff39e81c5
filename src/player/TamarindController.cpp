/*
 * Drives a player character once per frame, turning input into movement, combat, weapon changes,
 * strafing, climbing and debug toggles. onCreate gathers the components and puts the weapon state
 * into its resting form; if a required component is missing, the controller destroys itself.
 * onUpdate then refreshes the input fields and hands them through a fixed chain of small steps,
 * which share state through members such as weapon, isBlocking, canAction and isAiming and report
 * it to the animator. Because later steps read what earlier ones changed, their order matters. The
 * remaining code describes the class, its enums and its members to the type registry.
 */
#include "player/TamarindController.hpp"

#include "platform/animation/Animator.hpp"
#include "platform/animation/HeadLook.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/input/TouchControls.hpp"
#include "platform/navigation/NavMeshAgent.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/render/ParticleEmitter.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/ui/Image.hpp"
#include "session/GameManager.hpp"

namespace canopy {

// The table is a function-local static, so it is built on the first call and the returned
// reference stays valid afterwards. Names and numbers are written by hand, so a change to the enum
// has to be repeated here.
template <> const EnumInfo& enumInfo<TamarindState>() {
    static const EnumInfo info{
        "TamarindState",
        {{"DEFAULT", 0}, {"BLOCKING", 1}, {"STRAFING", 2}, {"CLIMBING", 3}, {"SWIMMING", 4}}};
    return info;
}

// These numbers are not always what the animator receives: RELAX is 8 here, but onCreate sends -1
// for it, while UNARMED is 0 in both places.
template <> const EnumInfo& enumInfo<Weapon>() {
    static const EnumInfo info{"Weapon",
                               {{"UNARMED", 0},
                                {"TWOHANDSWORD", 1},
                                {"TWOHANDSPEAR", 2},
                                {"TWOHANDAXE", 3},
                                {"TWOHANDBOW", 4},
                                {"TWOHANDCROSSBOW", 5},
                                {"STAFF", 6},
                                {"ARMED", 7},
                                {"RELAX", 8},
                                {"RIFLE", 9},
                                {"TWOHANDCLUB", 10},
                                {"SHIELD", 11},
                                {"ARMEDSHIELD", 12}}};
    return info;
}

// Members are passed as pointers to members, so renaming or removing one breaks the build here. A
// newly added member stays out of the description until it is listed.
void TamarindController::describe(TypeBuilder<TamarindController>& t) {
    using C = TamarindController;
    t.fields<&C::mGameManager, &C::navMeshAgent, &C::rb, &C::animator, &C::target,
             &C::targetDashDirection, &C::capCollider, &C::FXSplash, &C::sceneCamera,
             &C::headLookController>()
        .fields<&C::tamarindState, &C::crouch, &C::useMeshNav, &C::isMoving, &C::canMove,
                &C::walkSpeed, &C::runSpeed, &C::sprintSpeed, &C::moveSpeed, &C::slopeAmount,
                &C::rotationSpeed, &C::inputVec, &C::newVelocity, &C::onAllowableSlope,
                &C::isSprinting, &C::gravity, &C::gravityTemp>()
        .fields<&C::canJump, &C::isJumping, &C::isGrounded, &C::doJump, &C::doublejumping,
                &C::canDoubleJump, &C::isDoubleJumping, &C::doublejumped, &C::isFalling,
                &C::startFall, &C::jumpSpeed, &C::doublejumpSpeed, &C::fallingVelocity,
                &C::fallTimer, &C::fallDelay, &C::distanceToGround, &C::inAirSpeed, &C::maxVelocity,
                &C::minVelocity, &C::rollSpeed, &C::isRolling, &C::rollduration>()
        .fields<&C::weapon, &C::isSwitchingFinished, &C::hipShooting, &C::canAction, &C::isStrafing,
                &C::isDead, &C::isBlocking, &C::isKnockback, &C::isSitting, &C::isAiming,
                &C::isClimbing, &C::isNearLadder, &C::isNearCliff, &C::isCasting,
                &C::knockbackMultiplier, &C::ladder, &C::cliff, &C::specialAttack,
                &C::aimHorizontal, &C::aimVertical, &C::bowPull, &C::injured, &C::headLook,
                &C::isHeadlook, &C::numberOfConversationClips, &C::currentConversation,
                &C::idleTimer, &C::idleTrigger, &C::inWaterSpeed>()
        .fields<&C::rightWeapon, &C::leftWeapon, &C::weaponSwitch, &C::instantWeaponSwitch,
                &C::dualSwitch, &C::twoHandSword, &C::twoHandSpear, &C::twoHandAxe, &C::twoHandBow,
                &C::twoHandCrossbow, &C::staff, &C::shield, &C::swordL, &C::swordR, &C::maceL,
                &C::maceR, &C::daggerL, &C::daggerR, &C::itemL, &C::itemR, &C::pistolL, &C::pistolR,
                &C::rifle, &C::spear, &C::twoHandClub>()
        .fields<&C::inputJump, &C::inputLightHit, &C::inputDeath, &C::inputUnarmed, &C::inputShield,
                &C::inputAttackL, &C::inputAttackR, &C::inputCastL, &C::inputCastR,
                &C::inputSwitchUpDown, &C::inputSwitchLeftRight, &C::inputStrafe,
                &C::inputTargetBlock, &C::inputDashVertical, &C::inputDashHorizontal,
                &C::inputHorizontal, &C::inputVertical, &C::inputAiming>()
        .fields<&C::animationSpeed, &C::maxHealth, &C::currentHealth, &C::health>()
        .requiredFields<&C::healthBar, &C::DamagePlayer, &C::bloodSplash>()
        .classFields<&C::cuttingTree>()
        .operations<&C::Inputs, &C::UpdateAnimationSpeed, &C::CameraRelativeInput,
                    &C::DirectionalAiming, &C::RandomIdle, &C::_ResetIdleTimer, &C::Lock, &C::_Lock,
                    &C::LockMovement, &C::LockAction, &C::UnLock, &C::Hit, &C::Shoot, &C::FootR,
                    &C::FootL, &C::Land, &C::WeaponSwitch, &C::AnimatorDebug>()
        .operations<&C::CheckForGrounded, &C::AirControl, &C::UpdateMovement,
                    &C::RotateTowardsMovementDir>()
        .operations<&C::Attack, &C::RunningAttack, &C::AirAttack, &C::AttackKick, &C::Special,
                    &C::Cast, &C::Blocking, &C::_BlockBreak, &C::Rolling, &C::_DirectionalRoll,
                    &C::_Roll, &C::_Dodge, &C::_Turning, &C::Jumping, &C::_Jump, &C::Aiming,
                    &C::_Climbing, &C::ClimbPlayer, &C::EndClimbing, &C::WaterControl,
                    &C::AscendDescend>()
        .operations<&C::Sit, &C::Sleep, &C::Stand, &C::Pickup, &C::Activate, &C::Drink, &C::Bow,
                    &C::No, &C::Yes, &C::Boost, &C::StartConversation, &C::StopConversation,
                    &C::_PlayConversationClip>()
        .operations<&C::weaponHandler, &C::RelaxPlayer, &C::_SwitchWeapon, &C::SwitchWeaponTwoHand,
                    &C::SwitchWeaponLeftRight, &C::_UnSheathWeapon, &C::_SheathWeapon,
                    &C::_DualUnSheath, &C::_DualSheath, &C::_InstantWeaponSwitch,
                    &C::_WeaponVisibility, &C::_HideAllWeapons, &C::DoWeaponSwitch, &C::SetAnimator,
                    &C::SetWeaponState, &C::SetSheathLocation>()
        .classOperations<&C::IsNoWeapon, &C::IsLeftWeapon, &C::IsRightWeapon, &C::Is1HandedWeapon,
                         &C::Is2HandedWeapon>()
        .operations<&C::DamageHealth, &C::GetHit, &C::_Knockback, &C::_KnockbackForce, &C::_Death,
                    &C::_Revive, &C::failed>();
}

// Creation.

void TamarindController::onCreate() {
    // A blow armed in an earlier run must not hurt the first tree of this one.
    cuttingTree = false;
    navMeshAgent = object().getComponent<NavMeshAgent>();
    mGameManager = runtime().findComponent<GameManager>();
    // Must come before fetchRequired, which tests rb but does not fetch it.
    rb = object().getComponent<Rigidbody>();
    currentHealth = maxHealth;
    // On failure the method returns before the first use of animator below, which may still be
    // null at this point.
    if (!fetchRequired()) {
        runtime().destroy(*this);
        return;
    }
    headLookController = object().getComponent<HeadLook>();
    // child(2) is the third child, so at least three are needed. With fewer, FXSplash is left as
    // it was and creation carries on.
    if (object().childCount() > 2) {
        FXSplash = object().child(2).getComponent<ParticleEmitter>();
    }
    _HideAllWeapons(false);
    // The resting state is a pair: RELAX in the field and -1 in the animator. leaveRelax undoes
    // both together, so change them together.
    weapon = Weapon::RELAX;
    animator->setInteger("Weapon", -1);
    animator->setInteger("WeaponSwitch", -1);
    _ResetIdleTimer();
    isHeadlook = headLook;
}

// Checks the animator, then the camera, then the body parts, and stops at the first failure, so
// one call logs at most one error.
bool TamarindController::fetchRequired() {
    Log& log = runtime().log();
    animator = object().getComponentInChildren<Animator>();
    if (!animator) {
        log.error("ERROR: There is no animator for character.");
        return false;
    }
    // A camera that is already set is kept; the tag search is only a fallback.
    if (!sceneCamera) {
        if (SceneObject* tagged = runtime().findWithTag("MainCamera")) {
            sceneCamera = tagged->getComponent<Camera>();
        }
        // Tested again because the search can fail in two ways: no object has the tag, or the
        // tagged object has no Camera.
        if (!sceneCamera) {
            log.error("ERROR: There is no camera in scene.");
            return false;
        }
    }
    capCollider = object().getComponent<CapsuleCollider>();
    if (!rb || !capCollider) {
        // If both are missing, the message names only the Rigidbody, because rb is tested first.
        log.error("TamarindController on " + object().path() + ": no " +
                  (rb ? "CapsuleCollider" : "Rigidbody") + " on the character");
        return false;
    }
    return true;
}

// The per-frame step.

void TamarindController::onUpdate() {
    Inputs();
    UpdateAnimationSpeed();
    DirectionalAiming();
    RandomIdle();
    // Clearing inputVec keeps the last direction from lingering while the character may not steer
    // or the nav mesh moves it.
    if (!canMove || isBlocking || isDead || useMeshNav) {
        inputVec = Vector3::zero();
    } else {
        CameraRelativeInput();
    }
    // Copied before Jumping is called, and also while swimming, when Jumping is skipped.
    doJump = inputJump;
    if (!isSwimming()) {
        Rolling();
        Jumping();
        Blocking();
    }
    buttonReactions();
    weaponCycling();
    strafing();
    pointerButtons();
    // Flips on each frame in which inputAiming is true. It runs after pointerButtons, so a press
    // in the same frame is still judged by the previous aiming state.
    if (inputAiming) {
        isAiming = !isAiming;
        animator->setBool("Aiming", isAiming);
    }
    if (isClimbingState()) {
        climbStep();
    }
    keys();
}

void TamarindController::buttonReactions() {
    // Taken once, so a reaction started further up does not change it: with both attack inputs
    // set, Attack(1) and Attack(2) are both called. The branches that call ready() directly see
    // the current state instead.
    const bool free = ready() && !isBlocking;
    if (inputLightHit && free) {
        GetHit();
    }
    // One input serves both ways, and isDead decides between reviving and dying.
    if (inputDeath && free) {
        runtime().log().error("kia scene");
        if (isDead) {
            _Revive();
        } else {
            _Death();
        }
    }
    if (inputUnarmed && free && weapon != Weapon::UNARMED) {
        _SwitchWeapon(0);
    }
    // Skips the switch when the left hand already holds the number that would be requested.
    if (inputShield && free && leftWeapon != 7) {
        _SwitchWeapon(7);
    }
    if (inputAttackL && free) {
        Attack(1);
    }
    // Either attack input counts while blocking, and both together still cause a single GetHit.
    if ((inputAttackL || inputAttackR) && ready() && isBlocking) {
        GetHit(); // A parried blow.
    }
    if (inputAttackR && free) {
        Attack(2);
    }
    // The same input breaks the block while blocking and kicks otherwise. isBlocking is read anew
    // for the right side, so it sees what the left side did.
    if (inputCastL && ready()) {
        isBlocking ? _BlockBreak() : AttackKick(1);
    }
    if (inputCastR && ready()) {
        isBlocking ? _BlockBreak() : AttackKick(2);
    }
}

void TamarindController::weaponCycling() {
    // A lambda rather than a stored flag, so each test sees the effect of a switch begun just
    // above it.
    const auto allowed = [this] {
        return canAction && !isBlocking && isGrounded && isSwitchingFinished;
    };
    // Values from -0.1 to 0.1 are a dead zone: -0.05 does nothing, -0.5 calls
    // SwitchWeaponTwoHand(0).
    if (allowed() && inputSwitchUpDown < -0.1f) {
        SwitchWeaponTwoHand(0);
    }
    if (allowed() && inputSwitchUpDown > 0.1f) {
        SwitchWeaponTwoHand(1);
    }
    if (allowed() && inputSwitchLeftRight < -0.1f) {
        SwitchWeaponLeftRight(0);
    }
    if (allowed() && inputSwitchLeftRight > 0.1f) {
        SwitchWeaponLeftRight(1);
    }
    // Rearming needs both axes at exactly 0. A value of 0.05 is too small to switch but also does
    // not rearm.
    if (inputSwitchUpDown == 0 && inputSwitchLeftRight == 0) {
        isSwitchingFinished = true;
    }
}

void TamarindController::strafing() {
    // inputStrafe is enough by itself; the target input must also pass 0.1, with canAction set and
    // a weapon other than the rifle.
    if (inputStrafe || (inputTargetBlock > 0.1f && canAction && weapon != Weapon::RIFLE)) {
        // In RELAX, isStrafing is still set, but the animator is not switched into strafing.
        if (weapon != Weapon::RELAX) {
            animator->setBool("Strafing", true);
        }
        isStrafing = true;
        // buttonReactions has already tested this input in the same frame, so ready() is asked
        // afresh to see the state after any kick.
        if (inputCastL && ready() && !isBlocking) {
            Cast(1, "attack");
        }
        if (inputCastR && ready() && !isBlocking) {
            Cast(2, "attack");
        }
    } else {
        isStrafing = false;
        animator->setBool("Strafing", false);
    }
}

void TamarindController::pointerButtons() {
    TouchControls& controls = input();
    if (controls.pointerButtonDown(0)) {
        // With nav mesh movement on, a press picks a destination and never fires a weapon.
        if (useMeshNav) {
            // Without a main camera there is no ray to cast.
            Camera* camera = Camera::main(runtime());
            PhysicsWorld* physics = runtime().findService<PhysicsWorld>();
            if (camera && physics && navMeshAgent) {
                const auto hit = physics->raycast(
                    camera->screenPointToRay(controls.pointerPosition()), kProbeLength);
                // A ray that meets nothing within kProbeLength leaves the current destination
                // alone.
                if (hit) {
                    navMeshAgent->setDestination(hit->point);
                }
            }
        } else if ((weapon == Weapon::TWOHANDBOW || weapon == Weapon::TWOHANDCROSSBOW ||
                    weapon == Weapon::RIFLE) &&
                   isAiming) {
            // The condition groups as (rifle and hipShooting) ? 2 : 1, so a bow gives 1 even when
            // hipShooting is set. The number is set before the trigger so that it is in place when
            // the trigger fires.
            animator->setInteger("Action", weapon == Weapon::RIFLE && hipShooting ? 2 : 1);
            animator->setTrigger("AttackTrigger");
            runtime().log().info("Fire");
        }
    }
    if (controls.pointerButtonDown(2)) {
        animator->setTrigger("ReloadTrigger");
    }
}

void TamarindController::climbStep() {
    // isClimbing acts as a latch, giving one trigger per push. Input 0.5 starts Action 1, holding
    // it does nothing more, 0 releases the latch, and -0.5 then starts Action 2. Going straight
    // from 0.5 to -0.5 starts nothing.
    if (!isClimbing && (inputVertical > 0.1f || inputVertical < -0.1f)) {
        // Root motion lets the climbing animation itself move the character.
        animator->setApplyRootMotion(true);
        animator->setInteger("Action", inputVertical > 0.1f ? 1 : 2);
        animator->setTrigger("ClimbLadderTrigger");
        isClimbing = true;
    }
    if (inputVertical == 0) {
        isClimbing = false;
    }
}

void TamarindController::keys() {
    TouchControls& controls = input();
    Time& time = runtime().time();
    if (controls.keyDown("T")) {
        // Any scale other than exactly 1.0 goes back to 1.0. T and P share this rule, so pressing
        // P while slowed to 0.0015 restores normal speed instead of pausing.
        time.setTimeScale(time.timeScale() == 1.0 ? 0.0015 : 1.0);
    }
    if (controls.keyDown("P")) {
        time.setTimeScale(time.timeScale() == 1.0 ? 0.0 : 1.0);
    }
    if (controls.keyDown("I")) {
        injured = !injured;
        animator->setBool("Injured", injured);
    }
    if (controls.keyDown("L")) {
        headLook = !headLook;
        // Keeps the working copy equal to the setting, as onCreate does at the start.
        isHeadlook = headLook;
    }
}

// Helpers shared by the files.

TouchControls& TamarindController::input() const {
    // Looked up on each call and not cached, so no reference is kept between frames.
    return runtime().service<TouchControls>();
}

// Moves the field and the animator out of the resting pair together; with any other weapon it does
// nothing, so calling it repeatedly is harmless.
void TamarindController::leaveRelax() {
    if (weapon == Weapon::RELAX) {
        weapon = Weapon::UNARMED;
        animator->setInteger("Weapon", 0);
    }
}

// The upper bound is excluded: (1, 4) can give 1, 2 or 3. Both (5, 5) and (5, 2) return 5 without
// drawing from the generator, so a list count of zero needs no special case in the caller.
int TamarindController::randomRange(int minInclusive, int maxExclusive) {
    // An empty range yields its lower end.
    return maxExclusive <= minInclusive ? minInclusive
                                        : runtime().random().range(minInclusive, maxExclusive);
}

namespace {
// Exists for its constructor, which runs during static initialisation. The unnamed namespace keeps
// the object private to this source file, so nothing elsewhere can refer to it by name.
const TypeRegistration<TamarindController> registration("TamarindController");
} // namespace

} // namespace canopy

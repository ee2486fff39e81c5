/*
 * Ties the character's parts together and drives them in a fixed order. Creation gathers the
 * components they need and removes the controller if a required one is missing. Each frame then
 * reads the input once into input_, and the parts act on that snapshot, held back by shared state
 * such as the locks, blocking, death and the movement state. The physics and late steps pass on to
 * the movement part, while trigger volumes go to swimming or climbing by their layer. The
 * description lists the parts' fields and operations under the controller's own type.
 */
#include "player/TamarindController.hpp"

#include "platform/animation/Animator.hpp"
#include "platform/animation/HeadLook.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/input/TouchControls.hpp"
#include "platform/navigation/NavMeshAgent.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/render/ParticleEmitter.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/ui/Image.hpp"
#include "session/GameManager.hpp"

namespace canopy {

// The registration, in the order the stored registry lists the names. Each field and
// operation lives in the part that owns it; the snapshot's fields keep their stored names.

namespace {
using C = TamarindController;
using In = CharacterInput;
using M = CharacterMovement;
using J = CharacterJumps;
using D = CharacterDodges;
using K = CharacterCombat;
using A = CharacterAiming;
using L = CharacterClimbing;
using S = CharacterSwimming;
using G = CharacterGestures;
using H = CharacterHeadLook;
using W = CharacterWeapons;
using V = CharacterHealth;
} // namespace

// The listing order cuts across the parts, so one part turns up in several places: movement_ alone
// appears many times in the first group. Gathering a part's lines together would change the order.
void TamarindController::describe(TypeBuilder<TamarindController>& t) {
    describeBodyAndMovement(t);
    describeActionState(t);
    describeWeaponsInputAndHealth(t);
    describeOperations(t);
}

void TamarindController::describeBodyAndMovement(TypeBuilder<TamarindController>& t) {
    t.partFields<&C::health_, &V::mGameManager>()
        .fields<&C::navMeshAgent, &C::rb, &C::animator>()
        .partFields<&C::movement_, &M::target>()
        .field("targetDashDirection", &C::input_, &In::dash)
        .partFields<&C::swimming_, &S::capCollider, &S::FXSplash>()
        .fields<&C::sceneCamera>()
        .partFields<&C::headLook_, &H::headLookController>()
        .partFields<&C::movement_, &M::tamarindState, &M::crouch, &M::useMeshNav, &M::isMoving>()
        .partFields<&C::locks_, &CharacterLocks::canMove>()
        .partFields<&C::movement_, &M::walkSpeed, &M::runSpeed, &M::sprintSpeed, &M::moveSpeed,
                    &M::slopeAmount, &M::rotationSpeed>()
        .field("inputVec", &C::input_, &In::move)
        .partFields<&C::movement_, &M::newVelocity, &M::onAllowableSlope, &M::isSprinting,
                    &M::gravity>()
        .partFields<&C::climbing_, &L::gravityTemp>()
        .partFields<&C::jumps_, &J::canJump, &J::isJumping>()
        .partFields<&C::movement_, &M::isGrounded>()
        .partFields<&C::jumps_, &J::doJump, &J::doublejumping, &J::canDoubleJump,
                    &J::isDoubleJumping, &J::doublejumped>()
        .partFields<&C::movement_, &M::isFalling>()
        .partFields<&C::jumps_, &J::startFall, &J::jumpSpeed, &J::doublejumpSpeed>()
        .partFields<&C::movement_, &M::fallingVelocity, &M::fallTimer, &M::fallDelay,
                    &M::distanceToGround, &M::inAirSpeed, &M::maxVelocity, &M::minVelocity>()
        .partFields<&C::dodges_, &D::rollSpeed, &D::isRolling, &D::rollduration>();
}

void TamarindController::describeActionState(TypeBuilder<TamarindController>& t) {
    t.partFields<&C::weapons_, &W::weapon, &W::isSwitchingFinished>()
        .partFields<&C::aiming_, &A::hipShooting>()
        .partFields<&C::locks_, &CharacterLocks::canAction>()
        .partFields<&C::movement_, &M::isStrafing>()
        .partFields<&C::health_, &V::isDead>()
        .partFields<&C::combat_, &K::isBlocking>()
        .partFields<&C::health_, &V::isKnockback>()
        .partFields<&C::gestures_, &G::isSitting>()
        .partFields<&C::aiming_, &A::isAiming>()
        .partFields<&C::climbing_, &L::isClimbing, &L::isNearLadder, &L::isNearCliff>()
        .partFields<&C::combat_, &K::isCasting>()
        .partFields<&C::health_, &V::knockbackMultiplier>()
        .partFields<&C::climbing_, &L::ladder, &L::cliff>()
        .partFields<&C::combat_, &K::specialAttack>()
        .partFields<&C::aiming_, &A::aimHorizontal, &A::aimVertical, &A::bowPull>()
        .partFields<&C::movement_, &M::injured>()
        .partFields<&C::headLook_, &H::headLook, &H::isHeadlook>()
        .partFields<&C::gestures_, &G::numberOfConversationClips, &G::currentConversation,
                    &G::idleTimer, &G::idleTrigger>()
        .partFields<&C::swimming_, &S::inWaterSpeed>();
}

void TamarindController::describeWeaponsInputAndHealth(TypeBuilder<TamarindController>& t) {
    // field() pairs a stored name with a differently named member, so "inputJump" stays as it is
    // even if In::jump is renamed. The partFields entries give no separate name, so take more care
    // when renaming their members.
    t.partFields<&C::weapons_, &W::rightWeapon, &W::leftWeapon, &W::weaponSwitch,
                 &W::instantWeaponSwitch, &W::dualSwitch, &W::twoHandSword, &W::twoHandSpear,
                 &W::twoHandAxe, &W::twoHandBow, &W::twoHandCrossbow, &W::staff, &W::shield,
                 &W::swordL, &W::swordR, &W::maceL, &W::maceR, &W::daggerL, &W::daggerR, &W::itemL,
                 &W::itemR, &W::pistolL, &W::pistolR, &W::rifle, &W::spear, &W::twoHandClub>()
        .field("inputJump", &C::input_, &In::jump)
        .field("inputLightHit", &C::input_, &In::lightHit)
        .field("inputDeath", &C::input_, &In::death)
        .field("inputUnarmed", &C::input_, &In::unarmed)
        .field("inputShield", &C::input_, &In::shield)
        .field("inputAttackL", &C::input_, &In::attackL)
        .field("inputAttackR", &C::input_, &In::attackR)
        .field("inputCastL", &C::input_, &In::castL)
        .field("inputCastR", &C::input_, &In::castR)
        .field("inputSwitchUpDown", &C::input_, &In::switchUpDown)
        .field("inputSwitchLeftRight", &C::input_, &In::switchLeftRight)
        .field("inputStrafe", &C::input_, &In::strafe)
        .field("inputTargetBlock", &C::input_, &In::targetBlock)
        .field("inputDashVertical", &C::input_, &In::dashVertical)
        .field("inputDashHorizontal", &C::input_, &In::dashHorizontal)
        .field("inputHorizontal", &C::input_, &In::horizontal)
        .field("inputVertical", &C::input_, &In::vertical)
        .field("inputAiming", &C::input_, &In::aiming)
        .fields<&C::animationSpeed>()
        .partFields<&C::health_, &V::maxHealth, &V::currentHealth, &V::health>()
        .requiredPartFields<&C::health_, &V::healthBar, &V::DamagePlayer, &V::bloodSplash>()
        .classFields<&C::cuttingTree>();
}

void TamarindController::describeOperations(TypeBuilder<TamarindController>& t) {
    t.operations<&C::Inputs, &C::UpdateAnimationSpeed, &C::CameraRelativeInput>()
        .partOperations<&C::aiming_, &A::DirectionalAiming>()
        .partOperations<&C::gestures_, &G::RandomIdle, &G::_ResetIdleTimer>()
        .partOperations<&C::locks_, &CharacterLocks::Lock, &CharacterLocks::_Lock,
                        &CharacterLocks::LockMovement, &CharacterLocks::LockAction,
                        &CharacterLocks::UnLock>()
        .operations<&C::Hit, &C::Shoot, &C::FootR, &C::FootL, &C::Land>()
        .partOperations<&C::weapons_, &W::WeaponSwitch>()
        .operations<&C::AnimatorDebug>()
        .partOperations<&C::movement_, &M::CheckForGrounded, &M::AirControl, &M::UpdateMovement,
                        &M::RotateTowardsMovementDir>()
        .partOperations<&C::combat_, &K::Attack, &K::RunningAttack, &K::AirAttack, &K::AttackKick,
                        &K::Special, &K::Cast, &K::Blocking, &K::_BlockBreak>()
        .partOperations<&C::dodges_, &D::Rolling, &D::_DirectionalRoll, &D::_Roll, &D::_Dodge,
                        &D::_Turning>()
        .partOperations<&C::jumps_, &J::Jumping, &J::_Jump>()
        .partOperations<&C::aiming_, &A::Aiming>()
        .partOperations<&C::climbing_, &L::_Climbing, &L::ClimbPlayer, &L::EndClimbing>()
        .partOperations<&C::swimming_, &S::WaterControl, &S::AscendDescend>()
        .partOperations<&C::gestures_, &G::Sit, &G::Sleep, &G::Stand, &G::Pickup, &G::Activate,
                        &G::Drink, &G::Bow, &G::No, &G::Yes, &G::Boost, &G::StartConversation,
                        &G::StopConversation, &G::_PlayConversationClip>()
        .partOperations<&C::weapons_, &W::weaponHandler, &W::RelaxPlayer, &W::_SwitchWeapon,
                        &W::SwitchWeaponTwoHand, &W::SwitchWeaponLeftRight, &W::_UnSheathWeapon,
                        &W::_SheathWeapon, &W::_DualUnSheath, &W::_DualSheath,
                        &W::_InstantWeaponSwitch, &W::_WeaponVisibility, &W::_HideAllWeapons,
                        &W::DoWeaponSwitch, &W::SetAnimator, &W::SetWeaponState,
                        &W::SetSheathLocation>()
        .classOperations<&W::IsNoWeapon, &W::IsLeftWeapon, &W::IsRightWeapon, &W::Is1HandedWeapon,
                         &W::Is2HandedWeapon>()
        .partOperations<&C::health_, &V::DamageHealth, &V::GetHit, &V::_Knockback,
                        &V::_KnockbackForce, &V::_Death, &V::_Revive, &V::failed>();
}

// Creation.

void TamarindController::onCreate() {
    // A blow armed in an earlier run must not hurt the first tree of this one.
    disarmBlow();
    // Neither the agent nor the game manager is checked by fetchRequired(), so creation goes on
    // without them. Code that uses the agent has to test it first, as pointerButtons() does.
    navMeshAgent = object().getComponent<NavMeshAgent>();
    health_.mGameManager = runtime().findComponent<GameManager>();
    rb = object().getComponent<Rigidbody>();
    // Each run starts at full health, whatever currentHealth held before.
    health_.currentHealth = health_.maxHealth;
    // Returning here keeps the weapons, gestures and head look from being started on a character
    // that lacks its animator, camera or body.
    if (!fetchRequired()) {
        runtime().destroy(*this);
        return;
    }
    headLook_.headLookController = object().getComponent<HeadLook>();
    // child(2) is the third child, so at least three are needed. With fewer, FXSplash is left as
    // it was.
    if (object().childCount() > 2) {
        swimming_.FXSplash = object().child(2).getComponent<ParticleEmitter>();
    }
    weapons_.start();
    gestures_._ResetIdleTimer();
    headLook_.start();
}

// Checks the animator, then the camera, then the body, and stops at the first failure, so one
// creation logs at most one of these errors. References found before the failure stay set, but the
// caller destroys the controller.
bool TamarindController::fetchRequired() {
    Log& log = runtime().log();
    animator = object().getComponentInChildren<Animator>();
    if (!animator) {
        log.error("ERROR: There is no animator for character.");
        return false;
    }
    // A camera that is already set wins; the tag is searched only to fill an empty reference. A
    // tagged object without a Camera component counts as no camera.
    if (!sceneCamera) {
        if (SceneObject* tagged = runtime().findWithTag("MainCamera")) {
            sceneCamera = tagged->getComponent<Camera>();
        }
        if (!sceneCamera) {
            log.error("ERROR: There is no camera in scene.");
            return false;
        }
    }
    swimming_.capCollider = object().getComponent<CapsuleCollider>();
    // Both are tested together, but the message names one: if both are missing it says Rigidbody,
    // because rb is looked at first.
    if (!rb || !swimming_.capCollider) {
        log.error("TamarindController on " + object().path() + ": no " +
                  (rb ? "CapsuleCollider" : "Rigidbody") + " on the character");
        return false;
    }
    return true;
}

// The per-frame step: the frame's input, then each part in turn.

void TamarindController::onUpdate() {
    // Must come first: the steps below read this frame's input_, and for a dead character the
    // actions have to be dropped before anything reacts to them.
    Inputs();
    UpdateAnimationSpeed();
    aiming_.DirectionalAiming();
    gestures_.RandomIdle();
    // Settles input_.move for the frame, either turned to the view or zero, before the dodges and
    // jumps run.
    steer();
    // Copied on every frame, swimming or not, so a press made in the water is not still waiting
    // when the character comes out.
    jumps_.doJump = input_.jump;
    // Swimming holds back only these three. The reactions, weapon changes, strafing and pointer
    // buttons below still run and rely on their own conditions.
    if (!movement_.isSwimming()) {
        dodges_.Rolling();
        jumps_.Jumping();
        combat_.Blocking();
    }
    // Placed after Blocking(), so a change it makes to isBlocking already counts for this frame's
    // buttons.
    buttonReactions();
    weapons_.startWaitingChange();
    weapons_.cycle();
    strafing();
    pointerButtons();
    if (input_.aiming) {
        aiming_.toggle();
    }
    if (movement_.isClimbingState()) {
        climbing_.ladderStep();
    }
    debugKeys();
}

void TamarindController::Inputs() {
    input_.read(touchControls());
    if (health_.isDead) {
        // Actions free themselves 1.6 s after a death, but a body takes none until revived.
        input_.dropActions();
    }
}

void TamarindController::UpdateAnimationSpeed() {
    // The value goes out twice: as a parameter that the animation graph can read, and as the
    // animator's own playback speed. Sending it each frame lets a change to animationSpeed take
    // effect without a further call.
    animator->setFloat("AnimationSpeed", animationSpeed);
    animator->setSpeed(animationSpeed);
}

void TamarindController::CameraRelativeInput() {
    // Creation insists on a camera, but the reference may be empty later, so a null view is handed
    // over instead of being dereferenced here.
    const Transform* view = sceneCamera ? &sceneCamera->transform() : nullptr;
    input_.turnToView(view, !dodges_.isRolling && !aiming_.isAiming);
}

void TamarindController::steer() {
    // A movement lock, blocking, death or nav mesh steering each stop the stick. The move is
    // zeroed and not merely left unturned, since the raw stick value would otherwise stay in the
    // snapshot for later steps.
    if (!locks_.canMove || combat_.isBlocking || health_.isDead || movement_.useMeshNav) {
        input_.move = Vector3::zero();
    } else {
        CameraRelativeInput();
    }
}

void TamarindController::buttonReactions() {
    // Worked out once, so it does not change when a reaction below takes a lock: with both attack
    // buttons pressed, Attack(1) and Attack(2) are both called. The branches that call ready()
    // themselves do notice such a change.
    const bool free = ready() && !combat_.isBlocking;
    if (input_.lightHit && free) {
        health_.GetHit();
    }
    if (input_.death && free) {
        runtime().log().error("kia scene");
        if (health_.isDead) {
            health_._Revive();
        } else {
            health_._Death();
        }
    }
    if (input_.unarmed && free && weapons_.weapon != Weapon::UNARMED) {
        weapons_._SwitchWeapon(0);
    }
    // The number asked for is the one leftWeapon is compared with, so pressing again with 7
    // already in the left hand starts no second switch.
    if (input_.shield && free && weapons_.leftWeapon != 7) {
        weapons_._SwitchWeapon(7);
    }
    if (input_.attackL && free) {
        combat_.Attack(1);
    }
    // Blocking makes free false, so an attack button leads here and not to Attack(). Pressing both
    // buttons still gives a single GetHit().
    if ((input_.attackL || input_.attackR) && ready() && combat_.isBlocking) {
        health_.GetHit(); // A parried blow.
    }
    if (input_.attackR && free) {
        combat_.Attack(2);
    }
    // Outside a block the cast button kicks; during one it breaks the block. strafing() looks at
    // the same button later in the frame and may turn it into a cast.
    if (input_.castL && ready()) {
        combat_.isBlocking ? combat_._BlockBreak() : combat_.AttackKick(1);
    }
    if (input_.castR && ready()) {
        combat_.isBlocking ? combat_._BlockBreak() : combat_.AttackKick(2);
    }
}

void TamarindController::strafing() {
    // The input is analogue and 0.1 is its dead zone: 0.05 does nothing, while 0.5 strafes if
    // actions are unlocked and the weapon is not the rifle. The strafe button is bound by neither
    // of those two conditions.
    const bool targetBlock =
        input_.targetBlock > 0.1f && locks_.canAction && weapons_.weapon != Weapon::RIFLE;
    if (!input_.strafe && !targetBlock) {
        movement_.isStrafing = false;
        animator->setBool("Strafing", false);
        return;
    }
    // A relaxed character still strafes as far as the movement is concerned, but the animator's
    // flag is left at its previous value.
    if (weapons_.weapon != Weapon::RELAX) {
        animator->setBool("Strafing", true);
    }
    movement_.isStrafing = true;
    // Reached only while strafing. ready() is asked afresh, so if the kick from buttonReactions()
    // has locked actions, no cast follows in the same frame.
    if (input_.castL && ready() && !combat_.isBlocking) {
        combat_.Cast(1, "attack");
    }
    if (input_.castR && ready() && !combat_.isBlocking) {
        combat_.Cast(2, "attack");
    }
}

void TamarindController::pointerButtons() {
    // The steering mode alone picks the branch. Under nav mesh steering a press never shoots, even
    // when the ray hits nothing or there is no agent to send.
    if (input_.primaryPressed && movement_.useMeshNav) {
        // Without a main camera there is no ray to cast.
        Camera* camera = Camera::main(runtime());
        PhysicsWorld* physics = runtime().findService<PhysicsWorld>();
        if (camera && physics && navMeshAgent) {
            const auto hit = physics->raycast(camera->screenPointToRay(input_.pointer),
                                              CharacterMovement::kProbeLength);
            // A miss sets nothing, so the agent keeps the destination it had.
            if (hit) {
                navMeshAgent->setDestination(hit->point);
            }
        }
    } else if (input_.primaryPressed) {
        aiming_.shoot();
    }
    if (input_.middlePressed) {
        animator->setTrigger("ReloadTrigger");
    }
}

void TamarindController::debugKeys() {
    Time& time = runtime().time();
    if (input_.slowMotionKey) {
        // Both time keys compare with exactly 1.0, so either one undoes the other: from 0.0015 the
        // pause key returns to 1.0 and does not pause, and a second press then stops time. Pressed
        // together at normal speed they cancel out, as the first sets 0.0015 and the second sets
        // 1.0 again.
        time.setTimeScale(time.timeScale() == 1.0 ? 0.0015 : 1.0);
    }
    if (input_.pauseKey) {
        time.setTimeScale(time.timeScale() == 1.0 ? 0.0 : 1.0);
    }
    if (input_.injuredKey) {
        // The movement part holds the state and the animator gets a copy, so the two must be
        // changed together.
        movement_.injured = !movement_.injured;
        animator->setBool("Injured", movement_.injured);
    }
    if (input_.headLookKey) {
        headLook_.toggle();
    }
}

// The physics step, the late step and the trigger volumes.

void TamarindController::onFixedUpdate() {
    movement_.physicsStep();
}

void TamarindController::onLateUpdate() {
    movement_.lateStep();
    // The condition is worked out at every late step, so an action lock or the start of aiming
    // reaches the head look without those parts having to call it.
    headLook_.fade(locks_.canAction && !aiming_.isAiming);
}

void TamarindController::onTriggerEnter(Collider& other) {
    SceneObject& volume = other.object();
    // Only the layer is tested here. Any other trigger, ladder or not, goes to the climbing part,
    // which has to sort out what it was given.
    if (volume.layer() == kWaterLayer) {
        swimming_.enterWater();
    } else {
        climbing_.touch(volume);
    }
}

void TamarindController::onTriggerExit(Collider& other) {
    const SceneObject& volume = other.object();
    // The same test as on entry, so leaving a volume is reported to the part that was told of
    // entering it, provided the layer has not changed in between.
    if (volume.layer() == kWaterLayer) {
        swimming_.leaveWater();
    } else {
        climbing_.leave(volume);
    }
}

// Shared by the parts.

TouchControls& TamarindController::touchControls() const {
    return runtime().service<TouchControls>();
}

// An empty or reversed range gives its lower bound without drawing a number: (1, 1) returns 1 and
// (3, 1) returns 3. A caller may therefore pass a count of zero as the upper bound, but must
// expect the lower bound back even though it lies outside the range.
int TamarindController::randomRange(int minInclusive, int maxExclusive) {
    return maxExclusive <= minInclusive ? minInclusive
                                        : runtime().random().range(minInclusive, maxExclusive);
}

namespace {
const TypeRegistration<TamarindController> registration("TamarindController");
} // namespace

} // namespace canopy

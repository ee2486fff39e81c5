#pragma once
// The player's character: reads the touch-control layer every frame, moves a physics body
// with a capsule, drives its animator and runs every action (attacks, blocks, rolls, jumps,
// weapon changes, climbing, swimming, gestures, health and death) through one lock
// mechanism. One class whose operations live in files by concern:
//   TamarindController.cpp  registration, creation, the per-frame step and its buttons
//   TamarindInput.cpp       input snapshot, camera-relative input, aim, idle fidget, locks,
//                           navigation-agent mode, animation-event receivers
//   TamarindActions.cpp     attacks, kicks, specials, casts, blocks, rolls, dodges, turns,
//                           jumps, aiming turn, climbing, swimming, gestures, conversation
//   TamarindWeapons.cpp     weapon numbers, classifiers and the switch choreography
//   TamarindHealth.cpp      damage, hit reactions, knock-back, death, revive, failure
//   TamarindMovement.cpp    the physics step and the late step
// Timed routines are coroutines named run...; each is registered as an operation of the
// design's name (`_Lock`, `_SwitchWeapon` ...) that starts it, unnamed.

#include "platform/core/Ref.hpp"
#include "platform/math/Vector3.hpp"
#include "platform/scene/Component.hpp"
#include "session/DamageReceiver.hpp"

#include <cstdint>
#include <string>

namespace canopy {

class Animator;
class Camera;
class CapsuleCollider;
class GameManager;
class HeadLook;
class Image;
class NavMeshAgent;
class ParticleEmitter;
class Rigidbody;
class TouchControls;
struct EnumInfo;

/// Movement state of the character.
enum class TamarindState : std::int32_t {
    DEFAULT = 0,
    BLOCKING = 1,
    STRAFING = 2,
    CLIMBING = 3,
    SWIMMING = 4,
};

/// Weapon stance: selects the attack tables; derived from the weapon number.
enum class Weapon : std::int32_t {
    UNARMED = 0,
    TWOHANDSWORD = 1,
    TWOHANDSPEAR = 2,
    TWOHANDAXE = 3,
    TWOHANDBOW = 4,
    TWOHANDCROSSBOW = 5,
    STAFF = 6,
    ARMED = 7,
    RELAX = 8,
    RIFLE = 9,
    TWOHANDCLUB = 10,
    SHIELD = 11,
    ARMEDSHIELD = 12,
};

template <class E> const EnumInfo& enumInfo();
template <> const EnumInfo& enumInfo<TamarindState>();
template <> const EnumInfo& enumInfo<Weapon>();

class TamarindController : public Component, public DamageReceiver {
public:
    static void describe(TypeBuilder<TamarindController>& t);

    // Layers and distances the design fixes.
    static constexpr int kWaterLayer = 4;
    static constexpr float kProbeLift = 0.1f;
    static constexpr float kProbeLength = 100.0f;
    static constexpr float kFallStep = 0.009f; // Per physics step, not scaled by time.
    static constexpr float kIdleStep = 0.01f;  // Per frame, not scaled by time.

    // References.
    Ref<GameManager> mGameManager;
    Ref<NavMeshAgent> navMeshAgent;
    Ref<Rigidbody> rb;
    Ref<Animator> animator;
    Ref<SceneObject> target;
    Vector3 targetDashDirection;
    Ref<CapsuleCollider> capCollider;
    Ref<ParticleEmitter> FXSplash;
    Ref<Camera> sceneCamera;
    Ref<HeadLook> headLookController;

    // State and tuning.
    TamarindState tamarindState = TamarindState::DEFAULT;
    bool crouch = false;
    bool useMeshNav = false;
    bool isMoving = false;
    bool canMove = true;
    float walkSpeed = 1.35f;
    float runSpeed = 6;
    float sprintSpeed = 14;
    float moveSpeed = 0;
    float slopeAmount = 0.5f;
    float rotationSpeed = 40;
    Vector3 inputVec;
    Vector3 newVelocity;
    bool onAllowableSlope = false;
    bool isSprinting = false;
    float gravity = -9.8f;
    float gravityTemp = 0;
    bool canJump = false;
    bool isJumping = false;
    bool isGrounded = false;
    bool doJump = false;
    bool doublejumping = true;
    bool canDoubleJump = false;
    bool isDoubleJumping = false;
    bool doublejumped = false;
    bool isFalling = false;
    bool startFall = false;
    float jumpSpeed = 12;
    float doublejumpSpeed = 12;
    float fallingVelocity = -1;
    float fallTimer = 0;
    float fallDelay = 0.2f;
    float distanceToGround = 0;
    float inAirSpeed = 8;
    float maxVelocity = 2;
    float minVelocity = -2;
    float rollSpeed = 8;
    bool isRolling = false;
    float rollduration = 0;
    Weapon weapon = Weapon::RELAX;
    bool isSwitchingFinished = true;
    bool hipShooting = false;
    /// A melee blow of the player is armed; the first weapon contact consumes it.
    static inline bool cuttingTree = false;
    bool canAction = true;
    bool isStrafing = false;
    bool isDead = false;
    bool isBlocking = false;
    bool isKnockback = false;
    bool isSitting = false;
    bool isAiming = false;
    bool isClimbing = false;
    bool isNearLadder = false;
    bool isNearCliff = false;
    bool isCasting = false;
    float knockbackMultiplier = 1;
    Ref<SceneObject> ladder;
    Ref<SceneObject> cliff;
    int specialAttack = 0;
    float aimHorizontal = 0;
    float aimVertical = 0;
    float bowPull = 0;
    bool injured = false;
    bool headLook = false;
    bool isHeadlook = false;
    int numberOfConversationClips = 0;
    int currentConversation = 0;
    float idleTimer = 0;
    float idleTrigger = 0;
    float inWaterSpeed = 8;

    // Weapons: hand numbers, switch flags and the twenty weapon objects by number.
    int rightWeapon = 0;
    int leftWeapon = 0;
    bool weaponSwitch = false;
    bool instantWeaponSwitch = false;
    bool dualSwitch = false;
    Ref<SceneObject> twoHandSword;    // 1
    Ref<SceneObject> twoHandSpear;    // 2
    Ref<SceneObject> twoHandAxe;      // 3
    Ref<SceneObject> twoHandBow;      // 4
    Ref<SceneObject> twoHandCrossbow; // 5
    Ref<SceneObject> staff;           // 6
    Ref<SceneObject> shield;          // 7
    Ref<SceneObject> swordL;          // 8
    Ref<SceneObject> swordR;          // 9
    Ref<SceneObject> maceL;           // 10
    Ref<SceneObject> maceR;           // 11
    Ref<SceneObject> daggerL;         // 12
    Ref<SceneObject> daggerR;         // 13
    Ref<SceneObject> itemL;           // 14
    Ref<SceneObject> itemR;           // 15
    Ref<SceneObject> pistolL;         // 16
    Ref<SceneObject> pistolR;         // 17
    Ref<SceneObject> rifle;           // 18
    Ref<SceneObject> spear;           // 19
    Ref<SceneObject> twoHandClub;     // 20

    // Input snapshot, rewritten every frame.
    bool inputJump = false;
    bool inputLightHit = false;
    bool inputDeath = false;
    bool inputUnarmed = false;
    bool inputShield = false;
    bool inputAttackL = false;
    bool inputAttackR = false;
    bool inputCastL = false;
    bool inputCastR = false;
    float inputSwitchUpDown = 0;
    float inputSwitchLeftRight = 0;
    bool inputStrafe = false;
    float inputTargetBlock = 0;
    float inputDashVertical = 0;
    float inputDashHorizontal = 0;
    float inputHorizontal = 0;
    float inputVertical = 0;
    bool inputAiming = false;

    float animationSpeed = 1;

    // Health.
    float maxHealth = 100;
    float currentHealth = 100;
    Ref<Image> healthBar;
    float health = 0;
    Ref<Image> DamagePlayer;
    Ref<SceneObject> bloodSplash;

    // Input, aim, idle, locks, receivers (TamarindInput.cpp).
    void Inputs();
    void UpdateAnimationSpeed();
    void CameraRelativeInput();
    void DirectionalAiming();
    void RandomIdle();
    void _ResetIdleTimer();
    void Lock(bool lockMovement, bool lockAction, bool timed, float delayTime, float lockTime);
    void _Lock(bool lockMovement, bool lockAction, bool timed, float delayTime, float lockTime);
    void LockMovement();
    void LockAction();
    void UnLock(bool movement, bool actions);
    void Hit() {}
    void Shoot() {}
    void FootR() {}
    void FootL() {}
    void Land() {}
    void WeaponSwitch();
    void AnimatorDebug() {}

    // Movement (TamarindMovement.cpp).
    void CheckForGrounded();
    void AirControl();
    float UpdateMovement();
    void RotateTowardsMovementDir();

    // Actions (TamarindActions.cpp).
    void Attack(int attackSide);
    void RunningAttack(int attackSide);
    void AirAttack();
    void AttackKick(int kickSide);
    void Special(int special);
    void Cast(int attackSide, std::string type);
    void Blocking();
    void _BlockBreak();
    void Rolling();
    void _DirectionalRoll();
    void _Roll(int rollNumber);
    void _Dodge(int direction);
    void _Turning(int direction);
    void Jumping();
    void _Jump();
    void Aiming();
    void _Climbing();
    void ClimbPlayer();
    void EndClimbing();
    void WaterControl();
    void AscendDescend();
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

    // Weapons (TamarindWeapons.cpp).
    void weaponHandler(int num);
    void RelaxPlayer();
    void _SwitchWeapon(int weaponNumber);
    void SwitchWeaponTwoHand(int upDown);
    void SwitchWeaponLeftRight(int leftRight);
    void _UnSheathWeapon(int weaponNumber);
    void _SheathWeapon(int weaponNumber, int weaponTo);
    void _DualUnSheath(int weaponNumber);
    void _DualSheath(int weaponNumber, int weaponTo);
    void _InstantWeaponSwitch(int weaponNumber);
    void _WeaponVisibility(int weaponNumber, bool visible, bool dual);
    void _HideAllWeapons(bool timed);
    void DoWeaponSwitch(int weaponSwitch, int weaponVisibility, int weaponNumber, int leftRight,
                        bool sheath);
    void SetAnimator(int weapon, int weaponSwitch, int Lweapon, int Rweapon, int weaponSide);
    void SetWeaponState(int weaponNumber);
    void SetSheathLocation(int location);
    static bool IsNoWeapon(int weaponNumber);
    static bool IsLeftWeapon(int weaponNumber);
    static bool IsRightWeapon(int weaponNumber);
    static bool Is1HandedWeapon(int weaponNumber);
    static bool Is2HandedWeapon(int weaponNumber);
    /// Targets of weapon cycling: by the stance value, and by the hands' numbers.
    static constexpr int kNoCycle = -1000;
    static int cycleTwoHandTarget(int stance, int upDown);
    static int cycleLeftRightTarget(int left, int right, int leftRight);
    /// The weapon object of a weapon number; null for numbers without one.
    Ref<SceneObject>* weaponObject(int weaponNumber);

    // Health (TamarindHealth.cpp).
    void DamageHealth(float damage) override;
    void GetHit();
    void _Knockback(Vector3 knockDirection, int knockBackAmount, int variableAmount);
    void _KnockbackForce(Vector3 knockDirection, int knockBackAmount, int variableAmount);
    void _Death();
    void _Revive();
    void failed();

    /// One attack's table row: the attack-number range, the lock and whether it arms a blow.
    struct AttackPlan {
        int first = 0; // Attack numbers first..last, inclusive.
        int last = 0;
        float lockTime = 0;
        bool arms = false;
    };
    /// The row of a standing attack (stance already out of relax, not the moving rows).
    static AttackPlan attackPlan(Weapon stance, int attackSide, int left, int right);
    /// The roll a dash direction asks for, from the character's axes: 1 forward, 2 right,
    /// 3 backward, 4 left, 0 for none (a zero direction or exactly on a 45° boundary).
    static int rollNumberFor(Vector3 dash, Vector3 forward, Vector3 up);
    /// The air (and water) acceleration factor: 0.7 only for an input of exactly ±1, ±1.
    static float diagonalFactor(Vector3 input);

    /// "Swimming" and "climbing" are the movement states.
    bool isSwimming() const { return tamarindState == TamarindState::SWIMMING; }
    bool isClimbingState() const { return tamarindState == TamarindState::CLIMBING; }

protected:
    void onCreate() override;
    void onUpdate() override;
    void onFixedUpdate() override;
    void onLateUpdate() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    // The per-frame step's parts (TamarindController.cpp).
    bool fetchRequired();
    void buttonReactions();
    void weaponCycling();
    void strafing();
    void pointerButtons();
    void keys();
    void climbStep();
    bool ready() const { return canAction && isGrounded; }

    // Helpers shared by the files.
    TouchControls& input() const;
    void leaveRelax();
    int randomRange(int minInclusive, int maxExclusive);
    void enterWater();
    void leaveWater();
    void climbOffGround();

    // The timed routines' bodies.
    Routine runResetIdleTimer();
    Routine runLock(bool lockMovement, bool lockAction, bool timed, float delayTime,
                    float lockTime);
    Routine runBlockBreak();
    Routine runDirectionalRoll();
    Routine runRoll(int rollNumber);
    Routine runDodge(int direction);
    Routine runTurning(int direction);
    Routine runJump();
    Routine runClimbing();
    Routine runPlayConversationClip();
    Routine runSwitchWeapon(int w);
    Routine runUnSheathWeapon(int w);
    Routine runSheathWeapon(int w, int to);
    Routine runDualUnSheath(int w);
    Routine runDualSheath(int w, int to);
    Routine runInstantWeaponSwitch(int w);
    Routine runWeaponVisibility(int w, bool visible, bool dual);
    Routine runHideAllWeapons(bool timed);
    Routine runKnockback(Vector3 direction, int amount, int variation);
    Routine runKnockbackForce(Vector3 direction, int amount, int variation);
    Routine runDeath();
    Routine runRevive();

    void showWeapon(int weaponNumber, bool visible);
    /// "Weapon" as the animator reads it now.
    int currentWeaponParam() const;

    bool mounting_ = false;     // A climb's 1 s mount is running.
    bool gravitySaved_ = false; // gravityTemp holds what a climb saved.
    bool wasMeshNav_ = false;   // useMeshNav at the last movement step.
};

} // namespace canopy

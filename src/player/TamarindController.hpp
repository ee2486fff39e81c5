#pragma once
// The player's character: a physics body with a capsule, an animator and its parts. Once a
// frame it reads the touch-control layer into a CharacterInput and hands the buttons to the
// parts that act on them; the parts own their members and reach each other through it:
//   CharacterLocks     the one lock every action takes control away with
//   CharacterMovement  the physics step (ground, gravity, air, walking, facing), the late step
//   CharacterJumps     jumps and the double jump
//   CharacterDodges    rolls, dodges and turns on the spot
//   CharacterCombat    attacks, kicks, specials, casts and blocking
//   CharacterAiming    the aim values, the aiming turn and the ranged shot
//   CharacterClimbing  ladders
//   CharacterSwimming  water
//   CharacterGestures  gestures, the idle fidget and conversation
//   CharacterHeadLook  the head look
//   CharacterWeapons   weapon numbers, stance and the switch choreography
//   CharacterHealth    damage, hit reactions, knock-back, death, revival
// Scenes and scenarios see one component: its registration names every part's fields and
// operations under TamarindController. The frame order is in docs/ARCHITECTURE.md.

#include "platform/core/Ref.hpp"
#include "platform/scene/Component.hpp"
#include "player/CharacterAiming.hpp"
#include "player/CharacterClimbing.hpp"
#include "player/CharacterCombat.hpp"
#include "player/CharacterDodges.hpp"
#include "player/CharacterGestures.hpp"
#include "player/CharacterHeadLook.hpp"
#include "player/CharacterHealth.hpp"
#include "player/CharacterInput.hpp"
#include "player/CharacterJumps.hpp"
#include "player/CharacterLocks.hpp"
#include "player/CharacterMovement.hpp"
#include "player/CharacterSwimming.hpp"
#include "player/CharacterWeapons.hpp"
#include "session/DamageReceiver.hpp"

namespace canopy {

class Animator;
class Camera;
class NavMeshAgent;
class Rigidbody;
class TouchControls;

class TamarindController : public Component, public DamageReceiver {
public:
    static void describe(TypeBuilder<TamarindController>& t);

    static constexpr int kWaterLayer = 4;

    // The body every part moves and animates.
    Ref<NavMeshAgent> navMeshAgent;
    Ref<Rigidbody> rb;
    Ref<Animator> animator;
    Ref<Camera> sceneCamera;
    float animationSpeed = 1;

    /// A melee blow of the player is armed; the first contact of one of the player's weapons
    /// consumes it (SwordAttack). Only these calls change it.
    static bool blowArmed() { return cuttingTree; }
    static void armBlow() { cuttingTree = true; }
    static void disarmBlow() { cuttingTree = false; }

    CharacterInput& input() { return input_; }
    CharacterLocks& locks() { return locks_; }
    CharacterMovement& movement() { return movement_; }
    CharacterJumps& jumps() { return jumps_; }
    CharacterDodges& dodges() { return dodges_; }
    CharacterCombat& combat() { return combat_; }
    CharacterAiming& aiming() { return aiming_; }
    CharacterClimbing& climbing() { return climbing_; }
    CharacterSwimming& swimming() { return swimming_; }
    CharacterGestures& gestures() { return gestures_; }
    CharacterHeadLook& headLook() { return headLook_; }
    CharacterWeapons& weapons() { return weapons_; }
    CharacterHealth& health() { return health_; }

    void Inputs();
    void UpdateAnimationSpeed();
    void CameraRelativeInput();
    // Animation events with nothing to do.
    void Hit() {}
    void Shoot() {}
    void FootR() {}
    void FootL() {}
    void Land() {}
    void AnimatorDebug() {}

    void DamageHealth(float damage) override { health_.DamageHealth(damage); }

    /// A random integer in [minInclusive, maxExclusive); an empty range yields its lower end.
    int randomRange(int minInclusive, int maxExclusive);
    /// Actions are free and the character stands on the ground.
    bool ready() const { return locks_.canAction && movement_.isGrounded; }

protected:
    void onCreate() override;
    void onUpdate() override;
    void onFixedUpdate() override;
    void onLateUpdate() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    static inline bool cuttingTree = false;

    // The registration in four runs, in the order the stored registry lists the names.
    static void describeBodyAndMovement(TypeBuilder<TamarindController>& t);
    static void describeActionState(TypeBuilder<TamarindController>& t);
    static void describeWeaponsInputAndHealth(TypeBuilder<TamarindController>& t);
    static void describeOperations(TypeBuilder<TamarindController>& t);

    bool fetchRequired();
    TouchControls& touchControls() const;
    // The per-frame step's parts, in their order.
    void steer();
    void buttonReactions();
    void weaponCycling();
    void strafing();
    void pointerButtons();
    void debugKeys();

    // What the physics step reads comes first, side by side, ending with the weapons' stance
    // ahead of their twenty objects; then the rest of the per-frame parts, and last the parts
    // only a ladder or water wakes.
    CharacterInput input_;
    CharacterLocks locks_{*this};
    CharacterMovement movement_{*this};
    CharacterJumps jumps_{*this};
    CharacterDodges dodges_{*this};
    CharacterCombat combat_{*this};
    CharacterAiming aiming_{*this};
    CharacterWeapons weapons_{*this};
    CharacterGestures gestures_{*this};
    CharacterHeadLook headLook_;
    CharacterHealth health_{*this};
    CharacterClimbing climbing_{*this};
    CharacterSwimming swimming_{*this};
};

} // namespace canopy

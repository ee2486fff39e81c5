#pragma once
// The player's character's movement: every physics step the ground probe, the extra gravity,
// the steering in the air, the fall detection and the walking, running, sprinting or rolling
// velocity with the facing that goes with it; after all per-frame work, the animator's
// velocity and movement flags. It also holds the movement state (climbing and swimming set
// it). Part of TamarindController; reads CharacterInput's movement and dash directions.

#include "platform/core/Ref.hpp"
#include "platform/math/Vector3.hpp"
#include "player/CharacterPart.hpp"

#include <cstdint>

namespace canopy {

class Rigidbody;
class SceneObject;
struct EnumInfo;

/// Movement state of the character.
enum class TamarindState : std::int32_t {
    DEFAULT = 0,
    BLOCKING = 1,
    STRAFING = 2,
    CLIMBING = 3,
    SWIMMING = 4,
};

template <class E> const EnumInfo& enumInfo();
template <> const EnumInfo& enumInfo<TamarindState>();

class CharacterMovement : public CharacterPart {
public:
    using CharacterPart::CharacterPart;

    static constexpr float kProbeLift = 0.1f;
    static constexpr float kProbeLength = 100.0f;
    static constexpr float kFallStep = 0.009f; // Per physics step, not scaled by time.

    TamarindState tamarindState = TamarindState::DEFAULT;
    bool crouch = false; // Set by the action panel; no effect on movement.
    bool useMeshNav = false;
    bool isMoving = false;
    float walkSpeed = 1.35f;
    float runSpeed = 6;
    float sprintSpeed = 14;
    float moveSpeed = 0;
    float slopeAmount = 0.5f;
    float rotationSpeed = 40;
    Vector3 newVelocity;
    bool onAllowableSlope = false;
    bool isSprinting = false;
    float gravity = -9.8f;
    bool isGrounded = false;
    bool isFalling = false;
    float fallingVelocity = -1;
    float fallTimer = 0;
    float fallDelay = 0.2f;
    float distanceToGround = 0;
    float inAirSpeed = 8;
    float maxVelocity = 2;
    float minVelocity = -2;
    bool isStrafing = false;
    bool injured = false;
    Ref<SceneObject> target; // Faced while strafing.

    void CheckForGrounded();
    void AirControl();
    float UpdateMovement();
    void RotateTowardsMovementDir();

    void physicsStep();
    void lateStep();

    bool isSwimming() const { return tamarindState == TamarindState::SWIMMING; }
    bool isClimbingState() const { return tamarindState == TamarindState::CLIMBING; }
    /// The air (and water) acceleration factor: 0.7 only for an input of exactly ±1, ±1.
    static float diagonalFactor(Vector3 input);
    /// Accelerations that pull the world x and z of velocity `v` back within [least, most].
    static void limitFlatSpeed(Rigidbody& body, Vector3 v, float most, float least);

private:
    void detectFall();
    void walk(Vector3 motion);
    void face();
    void faceTarget();
    float walkingSpeed() const;

    bool wasMeshNav_ = false; // useMeshNav at the last movement step.
};

} // namespace canopy

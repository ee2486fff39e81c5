/*
 * Runs a climb from the mount to its end, driven by trigger volumes and the vertical axis. touch
 * records the ladder, ClimbPlayer starts the mount if mayClimb agrees, and runClimbing takes
 * gravity and movement away, waits a second and then sets the CLIMBING state. From there
 * ladderStep asks for single root motion moves, until leaveAtGround or EndClimbing restores
 * gravity and the DEFAULT state. The saved gravity and its flag link the mount to those two
 * endings.
 */
#include "player/CharacterClimbing.hpp"

#include "platform/animation/Animator.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/scene/Transform.hpp"
#include "player/TamarindController.hpp"

#include <string_view>

namespace canopy {

namespace {

bool contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

} // namespace

bool CharacterClimbing::mayClimb() const {
    return !c_.combat().isBlocking && c_.movement().isGrounded &&
           !c_.movement().isClimbingState() && isNearLadder;
}

void CharacterClimbing::_Climbing() {
    // A second start during the mount would save the climb's own zero gravity.
    if (mounting_) {
        return;
    }
    if (!ladder) {
        c_.runtime().log().error("TamarindController on " + c_.object().path() +
                                 ": no ladder to climb");
        return;
    }
    c_.startRoutine(runClimbing());
}

Routine CharacterClimbing::runClimbing() {
    CharacterMovement& movement = c_.movement();
    mounting_ = true;
    // Must be read before the zero below is written, as restoreGravity puts this value back.
    gravityTemp = movement.gravity;
    gravitySaved_ = true;
    movement.gravity = 0;
    c_.rb->setUseGravity(false);
    // The body's walking velocity would carry the character off the ladder.
    c_.rb->setVelocity(Vector3::zero());
    movement.newVelocity = Vector3::zero();
    c_.animator->setApplyRootMotion(true);
    c_.animator->setInteger("Action", 6);
    c_.animator->setTrigger("ClimbLadderTrigger");
    const Transform& rung = ladder->transform();
    // Forward cross right is the ladder object's up axis, so the offset runs along it. Only the x
    // and z of the result are used, since the character's height is set to 0.
    const Vector3 n = cross(rung.forward(), rung.right());
    const Vector3 spot = rung.position() + n.normalized() * kLadderOffset;
    Transform& own = c_.transform();
    own.setPosition({spot.x, 0, spot.z});
    const Vector3 angles = own.eulerAngles();
    // Only the yaw comes from the ladder; the character keeps its own pitch and roll.
    own.setRotation(Quaternion::euler(angles.x, rung.eulerAngles().y, angles.z));
    c_.locks().canMove = false;
    co_await waitSeconds(1);
    // The state changes only after the wait, so until then mounting_ alone keeps a second mount
    // from starting.
    c_.movement().tamarindState = TamarindState::CLIMBING;
    mounting_ = false;
}

void CharacterClimbing::climbMove(int action) {
    c_.animator->setApplyRootMotion(true);
    c_.animator->setInteger("Action", action);
    c_.animator->setTrigger("ClimbLadderTrigger");
}

void CharacterClimbing::ClimbPlayer() {
    if (c_.movement().isClimbingState() && isNearLadder) {
        climbMove(3);
    } else if (mayClimb()) {
        _Climbing();
    }
}

// One push gives one move: isClimbing blocks further triggers until the axis reads exactly 0. A
// value of 0.05 neither starts a move nor allows the next one. A stick that is off 0 overrides the
// panel's hold.
void CharacterClimbing::ladderStep() {
    const float stick = c_.input().vertical;
    const float vertical = stick != 0 ? stick : panelHold_;
    if (!isClimbing && (vertical > 0.1f || vertical < -0.1f)) {
        climbMove(vertical > 0.1f ? 1 : 2);
        isClimbing = true;
    }
    if (vertical == 0) {
        isClimbing = false;
    }
}

void CharacterClimbing::restoreGravity() {
    // Only what a climb saved: otherwise gravityTemp's 0 would switch gravity off for good.
    if (gravitySaved_) {
        c_.movement().gravity = gravityTemp;
        gravitySaved_ = false;
    }
    c_.rb->setUseGravity(true);
}

void CharacterClimbing::leaveAtGround() {
    c_.animator->setInteger("Action", 4);
    c_.animator->setTrigger("ClimbLadderTrigger");
    restoreGravity();
    c_.movement().tamarindState = TamarindState::DEFAULT;
    c_.locks().lockBoth(1);
}

// touch calls this for a matching volume whether or not a climb is running, so it has to work with
// no gravity saved.
void CharacterClimbing::EndClimbing() {
    c_.movement().tamarindState = TamarindState::DEFAULT;
    restoreGravity();
    c_.animator->setApplyRootMotion(false);
    isClimbing = false;
    c_.locks().canMove = true;
}

void CharacterClimbing::touch(SceneObject& volume) {
    if (const SceneObject* parent = volume.parent()) {
        if (contains(parent->name(), "Ladder")) {
            isNearLadder = true;
            ladder = Ref<SceneObject>(volume);
        }
        if (contains(parent->name(), "Volume")) {
            c_.runtime().log().info("end");
            EndClimbing();
        }
    } else if (contains(volume.name(), "Cliff")) {
        isNearCliff = true;
        cliff = Ref<SceneObject>(volume);
    }
}

void CharacterClimbing::leave(const SceneObject& volume) {
    if (const SceneObject* parent = volume.parent(); parent && contains(parent->name(), "Ladder")) {
        isNearLadder = false;
        ladder = Ref<SceneObject>();
    }
}

} // namespace canopy

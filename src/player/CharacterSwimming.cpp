/*
 * Swaps the character between its land and water setups and, while it swims, reworks the body's
 * velocity at each WaterControl call. enterWater and leaveWater mirror each other on the movement
 * state, canAction and gravity, so a change to one usually needs its counterpart in the other.
 * WaterControl runs the vertical stroke first, then the damping, then the steering.
 */
#include "player/CharacterSwimming.hpp"

#include "platform/animation/Animator.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/ParticleEmitter.hpp"
#include "player/TamarindController.hpp"

namespace canopy {

void CharacterSwimming::enterWater() {
    c_.movement().tamarindState = TamarindState::SWIMMING;
    c_.locks().canAction = false;
    c_.rb->setUseGravity(false);
    c_.animator->setTrigger("SwimTrigger");
    c_.animator->setBool("Swimming", true);
    c_.weapons().stowForWater();
    if (FXSplash) {
        FXSplash->emit(kSplashParticles);
    }
}

void CharacterSwimming::leaveWater() {
    c_.movement().tamarindState = TamarindState::DEFAULT;
    c_.locks().canAction = true;
    c_.rb->setUseGravity(true);
    c_.animator->setInteger("Jumping", 2);
    c_.animator->setBool("Swimming", false);
    // WaterControl may have left the radius at 1.5, so the land radius is put back here.
    capCollider->setRadius(0.5f);
}

void CharacterSwimming::WaterControl() {
    AscendDescend();
    Rigidbody& body = *c_.rb;
    // Read after the stroke, so the stroke is damped in the same step: from rest, 8 up becomes 8 *
    // 0.985 = 7.88.
    Vector3 v = body.velocity();
    v = {v.x, v.y * 0.985f, v.z};
    v = {v.x * 0.98f, v.y, v.z * 0.98f};
    body.setVelocity(v);
    capCollider->setRadius(c_.movement().moveSpeed < 0.1f ? 0.5f : 1.5f);
    const Vector3 move = c_.input().move;
    body.addForce(move * CharacterMovement::diagonalFactor(move) * inWaterSpeed,
                  ForceMode::Acceleration);
    CharacterMovement::limitFlatSpeed(body, v, inWaterSpeed, c_.movement().minVelocity);
}

void CharacterSwimming::AscendDescend() {
    if (!c_.jumps().doJump) {
        return;
    }
    Rigidbody& body = *c_.rb;
    c_.animator->setTrigger("JumpTrigger");
    if (c_.movement().isStrafing) {
        c_.animator->setBool("Strafing", true);
        body.setVelocity(body.velocity() - inWaterSpeed * Vector3::up());
    } else {
        body.setVelocity(body.velocity() + inWaterSpeed * Vector3::up());
    }
}

} // namespace canopy

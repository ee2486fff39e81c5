/*
 * Turns a frame's input into animator values, a facing and shots, all through the controller this
 * part belongs to. DirectionalAiming accumulates key nudges and hands them to the animator, while
 * Aiming rotates the character toward the dash stick or the pointer. The isAiming flag that toggle
 * flips gates shoot, so a shot needs the aim switched on first, and CharacterDodges starts no
 * stick roll while it is set.
 */
#include "player/CharacterAiming.hpp"

#include "platform/animation/Animator.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/scene/Transform.hpp"
#include "player/TamarindController.hpp"

#include <algorithm>
#include <cmath>

namespace canopy {

namespace {

/// One frame's nudge of an aim value by its two keys, kept within [-1, 1].
float nudged(float value, bool less, bool more) {
    if (less) {
        value -= CharacterAiming::kAimStep;
    }
    if (more) {
        value += CharacterAiming::kAimStep;
    }
    // Clamped after both steps: 0.98 nudged up gives 1.03, which is held at 1.
    return std::clamp(value, -1.0f, 1.0f);
}

} // namespace

void CharacterAiming::DirectionalAiming() {
    const CharacterInput& in = c_.input();
    aimHorizontal = nudged(aimHorizontal, in.aimLeft, in.aimRight);
    aimVertical = nudged(aimVertical, in.aimDown, in.aimUp);
    bowPull = nudged(bowPull, in.pullLess, in.pullMore);
    Animator& animator = *c_.animator;
    animator.setFloat("AimHorizontal", aimHorizontal);
    animator.setFloat("AimVertical", aimVertical);
    animator.setFloat("BowPull", bowPull);
}

void CharacterAiming::Aiming() {
    const CharacterInput& in = c_.input();
    Transform& own = c_.transform();
    if (in.controllerConnected) {
        if (std::fabs(in.dashHorizontal) > 0.1f || std::fabs(in.dashVertical) > 0.1f) {
            const Vector3 look = Vector3{in.dashHorizontal, 0, -in.dashVertical}.normalized();
            own.setRotation(Quaternion::lookRotation(look));
        }
        return;
    }
    const Vector3 at = own.position();
    Vector3 lookAt = Vector3::zero(); // A miss turns toward the world origin.
    if (const Camera* camera = Camera::main(c_.runtime())) {
        const Ray ray = camera->screenPointToRay(in.pointer);
        if (std::fabs(ray.direction.y) > 1e-9f) {
            // Distance along the ray to the character's height: from y 10 with direction y -0.5 to
            // height 0, t is 20. A negative t puts that level behind the ray's origin and counts
            // as a miss.
            const float t = (at.y - ray.origin.y) / ray.direction.y;
            if (t >= 0) {
                lookAt = ray.origin + ray.direction * t;
            }
        }
    }
    // Using the character's own height keeps the turn level, without tilt.
    const Vector3 direction = Vector3{lookAt.x, at.y, lookAt.z} - at;
    if (direction.sqrMagnitude() > 1e-12f) {
        own.setRotation(Quaternion::lookRotation(direction));
    }
}

void CharacterAiming::toggle() {
    isAiming = !isAiming;
    c_.animator->setBool("Aiming", isAiming);
}

void CharacterAiming::shoot() {
    const Weapon stance = c_.weapons().weapon;
    const bool ranged = stance == Weapon::TWOHANDBOW || stance == Weapon::TWOHANDCROSSBOW ||
                        stance == Weapon::RIFLE;
    if (ranged && isAiming) {
        c_.animator->setInteger("Action", stance == Weapon::RIFLE && hipShooting ? 2 : 1);
        c_.animator->setTrigger("AttackTrigger");
        c_.runtime().log().info("Fire");
    }
}

} // namespace canopy

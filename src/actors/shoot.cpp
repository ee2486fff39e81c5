/*
 * Turns a shooter towards its target and launches projectiles through two independent gates. With
 * a target set, onUpdate() aims and then calls CarFiring(), whose gate belongs to this shooter;
 * Firing() is a separate entry and uses the class-wide gate. Both end in fireProjectile(), and a
 * delayed reset reopens the gate that was used.
 */
#include "actors/shoot.hpp"

#include "platform/animation/Animator.hpp"
#include "platform/data/AssetTraits.hpp"
#include "platform/data/Template.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/Runtime.hpp"

#include <algorithm>

namespace canopy {

namespace {

// Returns an empty text when there is nothing to report. An unset Fire passes here because
// describe() already lists it as a required field.
std::string checkFire(const shoot& s) {
    if (!s.Fire) {
        return "";
    }
    const auto& components = s.Fire->spec().components;
    const bool hasBody = std::any_of(components.begin(), components.end(), [](const auto& c) {
        return c.type && c.type->cppType == typeid(Rigidbody);
    });
    return hasBody ? "" : "shoot.Fire " + s.Fire->path() + " has no Rigidbody on its root";
}

} // namespace

void shoot::describe(TypeBuilder<shoot>& t) {
    t.requiredFields<&shoot::Fire, &shoot::spawnPoint>()
        .classFields<&shoot::DoFire>()
        .fields<&shoot::fireBullet>()
        .requiredFields<&shoot::animation>()
        .fields<&shoot::getPlayer, &shoot::carFireBool>()
        .operations<&shoot::CarFiring, &shoot::ResetCarFire, &shoot::Firing, &shoot::ResetFire,
                    &shoot::setTarget, &shoot::GetTarget, &shoot::LookPlayer>()
        .check(checkFire);
}

void shoot::onStart() {
    carFireBool = false;
    // Class-wide, so a shooter that starts reopens the gate for all of them.
    DoFire = false;
}

void shoot::onUpdate() {
    if (!getPlayer) {
        return;
    }
    const Vector3 aim = getPlayer->transform().position();
    // A target right on the shooter gives no direction: keep the facing.
    if ((aim - transform().position()).sqrMagnitude() > 1e-12f) {
        transform().lookAt(aim, Vector3::up());
    }
    CarFiring();
}

void shoot::CarFiring() {
    if (carFireBool) {
        return;
    }
    // onUpdate() calls this on each frame with a target; closing the gate makes the calls during
    // the following pause return above.
    carFireBool = true;
    fireProjectile();
    invoke("ResetCarFire", kPauseSeconds);
}

void shoot::ResetCarFire() {
    carFireBool = false;
}

void shoot::Firing() {
    if (DoFire) {
        return;
    }
    DoFire = true;
    runtime().log().info("mar ja ");
    fireProjectile();
    invoke("ResetFire", kPauseSeconds);
}

void shoot::ResetFire() {
    DoFire = false;
}

void shoot::setTarget() {
    // Without a target onUpdate() returns at once, so turning and automatic firing stop.
    getPlayer.reset();
    runtime().log().info("tem");
    invoke("GetTarget", kRetargetSeconds);
}

void shoot::GetTarget() {
    runtime().log().info("tem");
}

void shoot::LookPlayer() {}

void shoot::fireProjectile() {
    animation->setBool("WeakAttack", true);
    SceneObject& copy =
        runtime().instantiate(*Fire, spawnPoint->transform().position(), Quaternion::identity());
    fireBullet = Ref<SceneObject>(&copy);
    // A continuous force for one step, so the speed depends on the shot's mass and the step.
    if (auto* body = copy.getComponent<Rigidbody>()) {
        // For example, a 1 kg shot and a 0.02 s step give 1000 * 0.02 / 1 = 20 m/s.
        body->addForce(transform().forward() * kPush, ForceMode::Force);
    }
}

namespace {
const TypeRegistration<shoot> registration("shoot");
} // namespace

} // namespace canopy

/*
 * Turns a shooter towards its target on each update and fires through one of two gates that stay
 * shut for a second after a shot. onUpdate drives CarFiring, whose gate carFireBool belongs to the
 * one shooter; Firing uses DoFire, a static that all shooters share. Both firing methods shut
 * their gate, fire, and schedule by name the reset that opens it again, so the names passed to
 * invoke must follow any renaming.
 */
#include "actors/Shooter.hpp"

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

// fireProjectile pushes the copy through a Rigidbody found on the copy itself, so a template
// without one would spawn a shot that gets no push.
std::string checkFire(const Shooter& s) {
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

void Shooter::describe(TypeBuilder<Shooter>& t) {
    t.requiredFields<&Shooter::Fire, &Shooter::spawnPoint>()
        .classFields<&Shooter::DoFire>()
        .fields<&Shooter::fireBullet>()
        .requiredFields<&Shooter::animation>()
        .field("getPlayer", &Shooter::target)
        .fields<&Shooter::carFireBool>()
        .operations<&Shooter::CarFiring, &Shooter::ResetCarFire, &Shooter::Firing,
                    &Shooter::ResetFire, &Shooter::setTarget, &Shooter::GetTarget,
                    &Shooter::LookPlayer>()
        .check(checkFire);
}

void Shooter::onStart() {
    carFireBool = false;
    // DoFire is static and keeps its value from one shooter's life to the next; starting any
    // shooter opens it for all.
    DoFire = false;
}

void Shooter::onUpdate() {
    if (!target) {
        return;
    }
    const Vector3 aim = target->transform().position();
    // A target right on the shooter gives no direction: keep the facing.
    if ((aim - transform().position()).sqrMagnitude() > 1e-12f) {
        transform().lookAt(aim, Vector3::up());
    }
    CarFiring();
}

void Shooter::CarFiring() {
    if (carFireBool) {
        return;
    }
    carFireBool = true;
    fireProjectile();
    invoke("ResetCarFire", kPauseSeconds);
}

void Shooter::ResetCarFire() {
    carFireBool = false;
}

void Shooter::Firing() {
    if (DoFire) {
        return;
    }
    DoFire = true;
    runtime().log().info("mar ja ");
    fireProjectile();
    invoke("ResetFire", kPauseSeconds);
}

void Shooter::ResetFire() {
    DoFire = false;
}

void Shooter::setTarget() {
    // With no target onUpdate returns early, so turning and automatic fire stop.
    target.reset();
    runtime().log().info("tem");
    invoke("GetTarget", kRetargetSeconds);
}

void Shooter::GetTarget() {
    runtime().log().info("tem");
}

void Shooter::LookPlayer() {}

void Shooter::fireProjectile() {
    animation->setBool("WeakAttack", true);
    SceneObject& copy =
        runtime().instantiate(*Fire, spawnPoint->transform().position(), Quaternion::identity());
    fireBullet = Ref<SceneObject>(&copy);
    // A continuous force for one step, so the speed depends on the shot's mass and the step.
    if (auto* body = copy.getComponent<Rigidbody>()) {
        // For a 1 kg shot and a 0.02 s step, 1000 * 0.02 / 1 gives 20 m/s.
        body->addForce(transform().forward() * kPush, ForceMode::Force);
    }
}

namespace {
const TypeRegistration<Shooter> registration("shoot");
} // namespace

} // namespace canopy

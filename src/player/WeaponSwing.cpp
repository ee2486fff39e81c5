/*
 * Moves the weapon holder forward for a swing and back to its rest position, while a per-frame
 * check ends a swing whose animator state has changed. The rest position is read once at creation,
 * and both movements are computed from it.
 */
#include "player/WeaponSwing.hpp"

#include "platform/animation/Animator.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/scene/Transform.hpp"
#include "player/SwordAttack.hpp"

namespace canopy {

void WeaponSwing::describe(TypeBuilder<WeaponSwing>& t) {
    using W = WeaponSwing;
    t.fields<&W::reach>().operations<&W::SwingOut, &W::SwingBack>().check(
        [](const W& w) -> std::string {
            return w.object().findChild("Weapons") ? "" : "no child \"Weapons\" to swing";
        });
}

void WeaponSwing::onCreate() {
    holder_ = object().findChild("Weapons");
    if (holder_) {
        rest_ = holder_->transform().localPosition();
    }
    animator_ = object().getComponent<Animator>();
}

void WeaponSwing::onUpdate() {
    // Without an animator SwingOut stores an empty name, so this check stays idle and the holder
    // waits for a SwingBack call.
    if (!swingState_.empty() && (!animator_ || animator_->currentStateName() != swingState_)) {
        SwingBack();
    }
}

void WeaponSwing::SwingOut() {
    if (holder_) {
        // Measured from rest_, so a second SwingOut before any SwingBack does not add up.
        holder_->transform().setLocalPosition(rest_ + Vector3{0, 0, reach});
        swingState_ = animator_ ? animator_->currentStateName() : std::string();
        strikeWhatTheWeaponsTouch();
    }
}

// Relies on SwingOut having checked holder_ and moved it first. Hidden weapons are skipped.
void WeaponSwing::strikeWhatTheWeaponsTouch() {
    for (std::size_t i = 0; i < holder_->childCount(); ++i) {
        SceneObject& weapon = holder_->child(i);
        SwordAttack* attack = weapon.getComponent<SwordAttack>();
        if (attack && weapon.activeInHierarchy()) {
            attack->swingReached();
        }
    }
}

void WeaponSwing::SwingBack() {
    if (holder_) {
        holder_->transform().setLocalPosition(rest_);
    }
    swingState_.clear();
}

namespace {
const TypeRegistration<WeaponSwing> registration("WeaponSwing");
} // namespace

} // namespace canopy

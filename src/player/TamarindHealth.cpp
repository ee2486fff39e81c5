// The character's health: damage from enemy weapons with the overlay, blood and bar, the hit
// reaction with its knock-back, death, revival and the level failure a death by damage
// brings three seconds later.

#include "platform/animation/Animator.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/ui/Image.hpp"
#include "player/TamarindController.hpp"
#include "session/GameManager.hpp"

namespace canopy {

namespace {
constexpr double kFailSeconds = 3.0;
constexpr float kImpulseScale = 10.0f;
} // namespace

// Takes one blow. A damage of 25 makes health 0.25, the share cut from the bar's fill, while
// currentHealth drops by the full 25. With currentHealth already at or below zero the call starts
// the death instead, and isDead keeps later blows from scheduling failed again.
void TamarindController::DamageHealth(float damage) {
    health = damage / 100;
    if (currentHealth > 0) {
        if (DamagePlayer) {
            DamagePlayer->object().setActive(true);
        }
        if (bloodSplash) {
            bloodSplash->setActive(true);
        }
        currentHealth -= damage;
        if (healthBar) {
            healthBar->setFillAmount(healthBar->fillAmount() - health);
        }
        GetHit();
    } else if (!isDead) {
        _Death();
        invoke("failed", kFailSeconds);
    }
}

void TamarindController::GetHit() {
    leaveRelax();
    // The upper bound is exclusive, so a blocked hit draws 1 or 2 and an open one 1 to 5. Number 5
    // plays its reaction without a push.
    const int hit = randomRange(1, isBlocking ? 3 : 6);
    animator->setInteger("Action", hit);
    animator->setTrigger("GetHitTrigger");
    // LockMovement zeroes the body's velocity, so the 0.1 s delay leaves the knock-back, which
    // lasts as long, time to push first.
    Lock(true, true, true, 0.1f, 0.4f);
    const Vector3 forward = transform().forward();
    const Vector3 right = transform().right();
    if (isBlocking) {
        _Knockback(-forward, 3, 3);
    } else if (hit == 1) {
        _Knockback(-forward, 8, 4);
    } else if (hit == 2) {
        _Knockback(forward, 8, 4);
    } else if (hit == 3) {
        _Knockback(right, 8, 4);
    } else if (hit == 4) {
        _Knockback(-right, 8, 4);
    }
}

void TamarindController::_Knockback(Vector3 knockDirection, int knockBackAmount,
                                    int variableAmount) {
    startRoutine(runKnockback(knockDirection, knockBackAmount, variableAmount));
}

// isKnockback is the loop condition of runKnockbackForce, so it must be set before that routine
// starts; clearing it ends the push.
Routine TamarindController::runKnockback(Vector3 direction, int amount, int variation) {
    isKnockback = true;
    _KnockbackForce(direction, amount, variation);
    co_await waitSeconds(0.1);
    isKnockback = false;
}

void TamarindController::_KnockbackForce(Vector3 knockDirection, int knockBackAmount,
                                         int variableAmount) {
    startRoutine(runKnockbackForce(knockDirection, knockBackAmount, variableAmount));
}

Routine TamarindController::runKnockbackForce(Vector3 direction, int amount, int variation) {
    while (isKnockback) {
        // With amount 8 and variation 4, r runs from -4 to 3, which gives 4 to 11 and, at
        // multiplier 1, an impulse of 40 to 110 per frame.
        const int r = randomRange(-variation, variation);
        rb->addForce(direction * static_cast<float>(amount + r) * knockbackMultiplier *
                         kImpulseScale,
                     ForceMode::Impulse);
        co_await nextFrame();
    }
}

void TamarindController::_Death() {
    startRoutine(runDeath());
}

Routine TamarindController::runDeath() {
    animator->setTrigger("Death1Trigger");
    Lock(true, true, true, 0.1f, 1.5f);
    // While this is set, onLateUpdate leaves the Moving flag to the line below instead of
    // rewriting it from moveSpeed.
    isDead = true;
    animator->setBool("Moving", false);
    inputVec = Vector3::zero();
    co_await nextFrame();
}

void TamarindController::_Revive() {
    startRoutine(runRevive());
}

Routine TamarindController::runRevive() {
    animator->setTrigger("Revive1Trigger");
    Lock(true, true, true, 0, 1.45f);
    isDead = false;
    co_await nextFrame();
}

// Reached by its name through the delayed invoke in DamageHealth, so a rename must change that
// string too. A death started through _Death alone does not schedule it.
void TamarindController::failed() {
    if (!mGameManager) {
        runtime().log().error("TamarindController on " + object().path() +
                              ": no GameManager to fail the level");
        return;
    }
    mGameManager->levelFailed();
}

} // namespace canopy

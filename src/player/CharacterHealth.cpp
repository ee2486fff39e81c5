/*
 * Turns a blow into a wound and a hit reaction, or into death when no health is left. GetHit picks
 * the reaction, locks the character and starts the knockback, which two routines share through
 * isKnockback: one holds it true for 0.1 seconds, the other pushes the body each frame until it
 * clears.
 */
#include "player/CharacterHealth.hpp"

#include "platform/animation/Animator.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/ui/Image.hpp"
#include "player/TamarindController.hpp"
#include "session/GameManager.hpp"

namespace canopy {

void CharacterHealth::DamageHealth(float damage) {
    health = damage / 100;
    // Tests the health from before the blow: with 10 left, a blow of 25 wounds and leaves -15, and
    // the next contact kills.
    if (currentHealth > 0) {
        showWound(damage);
        GetHit();
    } else if (!isDead) {
        _Death();
        c_.invoke("failed", kFailSeconds);
    }
}

void CharacterHealth::showWound(float damage) {
    if (DamagePlayer) {
        DamagePlayer->object().setActive(true);
    }
    if (bloodSplash) {
        bloodSplash->setActive(true);
    }
    currentHealth -= damage;
    if (healthBar) {
        // The fill drops by a share of 100, so a blow of 25 takes 0.25.
        healthBar->setFillAmount(healthBar->fillAmount() - health);
    }
}

void CharacterHealth::GetHit() {
    c_.weapons().leaveRelax();
    const bool blocking = c_.combat().isBlocking;
    const int hit = c_.randomRange(1, blocking ? 3 : 6);
    c_.animator->setInteger("Action", hit);
    c_.animator->setTrigger("GetHitTrigger");
    // The delay matches the knockback's 0.1 seconds: LockMovement zeroes the body's velocity, so
    // an immediate lock would cut the push short.
    c_.locks().lockBoth(0.4f, 0.1f);
    const Vector3 forward = c_.transform().forward();
    const Vector3 right = c_.transform().right();
    // A blocked hit gets a weaker push straight back, whichever reaction plays; a hit outside 1 to
    // 4 gets none.
    if (blocking) {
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

void CharacterHealth::_Knockback(Vector3 knockDirection, int knockBackAmount, int variableAmount) {
    c_.startRoutine(runKnockback(knockDirection, knockBackAmount, variableAmount));
}

Routine CharacterHealth::runKnockback(Vector3 direction, int amount, int variation) {
    // Must be set before the force routine starts, since its loop tests this first.
    isKnockback = true;
    _KnockbackForce(direction, amount, variation);
    co_await waitSeconds(0.1);
    isKnockback = false;
}

void CharacterHealth::_KnockbackForce(Vector3 knockDirection, int knockBackAmount,
                                      int variableAmount) {
    c_.startRoutine(runKnockbackForce(knockDirection, knockBackAmount, variableAmount));
}

Routine CharacterHealth::runKnockbackForce(Vector3 direction, int amount, int variation) {
    while (isKnockback) {
        // Varies each frame's push: 8 with a variation of 4 gives roughly 4 to 12, before the
        // multipliers.
        const int r = c_.randomRange(-variation, variation);
        c_.rb->addForce(direction * static_cast<float>(amount + r) * knockbackMultiplier *
                            kImpulseScale,
                        ForceMode::Impulse);
        co_await nextFrame();
    }
}

void CharacterHealth::_Death() {
    c_.startRoutine(runDeath());
}

Routine CharacterHealth::runDeath() {
    c_.animator->setTrigger("Death1Trigger");
    c_.locks().lockBoth(1.5f, 0.1f);
    isDead = true;
    c_.animator->setBool("Moving", false);
    c_.input().move = Vector3::zero();
    co_await nextFrame();
}

void CharacterHealth::_Revive() {
    c_.startRoutine(runRevive());
}

Routine CharacterHealth::runRevive() {
    c_.animator->setTrigger("Revive1Trigger");
    c_.locks().lockBoth(1.45f);
    isDead = false;
    co_await nextFrame();
}

void CharacterHealth::failed() {
    if (!mGameManager) {
        c_.runtime().log().error("TamarindController on " + c_.object().path() +
                                 ": no GameManager to fail the level");
        return;
    }
    if (mGameManager->allowsScheduledEnd("failure", c_)) {
        mGameManager->levelFailed();
    }
}

} // namespace canopy

/*
 * Chooses the animator numbers and triggers for each fighting move, and the lock that goes with
 * it. Attack sorts a request by the action lock, the ground and movement; only a standing attack
 * uses the attackPlan table, draws a random number from its row and may arm a blow. Kicks,
 * specials and casts first take the character out of relax, because stance decides what follows.
 * The canAction lock is shared with the other parts: a cast holds it until it is ended, and
 * Blocking needs it free.
 */
#include "player/CharacterCombat.hpp"

#include "platform/animation/Animator.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/scene/Runtime.hpp"
#include "player/TamarindController.hpp"

namespace canopy {

namespace {

/// Lock time of the standing one-handed rows: longer for the item, dagger, pistol and spear.
float ruleL(int left, int right) {
    return left == 12 || left == 14 || right == 13 || right == 15 || right == 19 ? 0.75f : 0.7f;
}

} // namespace

// Pure table lookup: the same arguments give the same row, and the random draw is left to
// standingAttack. Hands and side matter only in the first three stances.
CharacterCombat::AttackPlan CharacterCombat::attackPlan(Weapon stance, int side, int left,
                                                        int right) {
    switch (stance) {
    case Weapon::UNARMED:
    case Weapon::ARMED:
    case Weapon::ARMEDSHIELD:
        if (side == 1) {
            // With side 1 the left weapon sets the range: 14 gives 1 to 4, 8 gives 1 to 7, and
            // others give 1 to 3.
            const int last = left == 14 ? 4 : (left == 8 ? 7 : 3);
            return {1, last, ruleL(left, right), false};
        }
        if (side == 2) {
            if (right == 15) {
                return {5, 9, ruleL(left, right), true};
            }
            if (right == 9) {
                return {8, 14, ruleL(left, right), true};
            }
            if (right == 19) {
                return {1, 7, ruleL(left, right), true};
            }
            return {4, 6, ruleL(left, right), true};
        }
        if (side == 3) {
            return {1, 3, 0.75f, false};
        }
        // Another side has no attack numbers; the zero last makes standingAttack use Action 0
        // while the lock time still applies.
        return {0, 0, ruleL(left, right), false};
    case Weapon::TWOHANDSWORD:
        return {1, 10, 1.1f, true};
    case Weapon::TWOHANDSPEAR:
        return {1, 9, 1.1f, true};
    case Weapon::TWOHANDCLUB:
        return {1, 9, 1.1f, false};
    case Weapon::RIFLE:
        return {1, 2, 1.1f, false};
    case Weapon::SHIELD:
        return {1, 1, 1.1f, true};
    case Weapon::TWOHANDAXE:
        return {1, 5, 1.5f, true};
    case Weapon::STAFF:
        return {1, 5, 1.0f, true};
    case Weapon::TWOHANDBOW:
    case Weapon::TWOHANDCROSSBOW:
        return {1, 5, 0.75f, true};
    case Weapon::RELAX:
        break;
    }
    return {};
}

void CharacterCombat::Attack(int attackSide) {
    const char* trigger = attackSide == 3 ? "AttackDualTrigger" : "AttackTrigger";
    // The order of these checks decides the attack: a locked character gets Action 0 with the
    // trigger and no new lock, an airborne one attacks in the air even if moving, and a moving one
    // gets the running attack.
    if (!c_.locks().canAction) {
        c_.animator->setInteger("Action", 0);
        c_.animator->setTrigger(trigger);
        return;
    }
    if (!c_.movement().isGrounded) {
        AirAttack();
        return;
    }
    if (c_.movement().isMoving) {
        RunningAttack(attackSide);
        return;
    }
    // Has to come before the stance is read, since attackPlan has only an empty row for RELAX.
    c_.weapons().leaveRelax();
    const Weapon stance = c_.weapons().weapon;
    const bool oneHanded = stance == Weapon::ARMED || stance == Weapon::ARMEDSHIELD;
    if (oneHanded && c_.input().move != Vector3::zero()) {
        movingAttack(attackSide, trigger);
    } else {
        standingAttack(attackSide, trigger);
    }
}

void CharacterCombat::movingAttack(int attackSide, const char* trigger) {
    // No lock, nothing armed.
    Animator& animator = *c_.animator;
    if (attackSide >= 1 && attackSide <= 3) {
        // Side 2 takes Attack 4, sides 1 and 3 take 1.
        animator.setInteger("Attack", attackSide == 2 ? 4 : 1);
        animator.setTrigger(trigger);
    }
    animator.setInteger("Action", 0);
    animator.setTrigger(trigger);
}

void CharacterCombat::standingAttack(int attackSide, const char* trigger) {
    Animator& animator = *c_.animator;
    const CharacterWeapons& weapons = c_.weapons();
    const Weapon stance = weapons.weapon;
    const bool oneHandRows =
        stance == Weapon::UNARMED || stance == Weapon::ARMED || stance == Weapon::ARMEDSHIELD;
    if (oneHandRows && (attackSide == 1 || attackSide == 2)) {
        animator.setInteger("AttackSide", attackSide);
    }
    if (stance == Weapon::TWOHANDSWORD || stance == Weapon::TWOHANDSPEAR) {
        c_.runtime().log().info("tick tock");
    }
    const AttackPlan plan = attackPlan(stance, attackSide, weapons.leftWeapon, weapons.rightWeapon);
    // The upper bound is exclusive, hence the plus one: an unarmed side 2 attack with right weapon
    // 9 has the row 8 to 14 and draws from randomRange(8, 15). A last of 0 marks a row without
    // numbers and skips the draw.
    const int n = plan.last > 0 ? c_.randomRange(plan.first, plan.last + 1) : 0;
    if (plan.arms) {
        TamarindController::armBlow();
    }
    c_.locks().lockBoth(plan.lockTime);
    animator.setInteger("Action", n);
    animator.setTrigger(trigger);
}

// The side is only logged; Action 1 is used for each running attack.
void CharacterCombat::RunningAttack(int attackSide) {
    c_.runtime().log().info("RunningAttack: " + std::to_string(attackSide));
    c_.animator->setInteger("Action", 1);
    c_.animator->setTrigger("AttackTrigger");
}

void CharacterCombat::AirAttack() {
    c_.animator->setInteger("Action", 1);
    c_.animator->setTrigger("AttackTrigger");
    c_.jumps()._Jump();
}

void CharacterCombat::AttackKick(int kickSide) {
    if (!c_.movement().isGrounded) {
        return;
    }
    c_.weapons().leaveRelax();
    c_.animator->setInteger("Action", kickSide);
    c_.animator->setTrigger("AttackKickTrigger");
    c_.locks().lockBoth(0.8f);
}

// Works as a switch: while a special is active, the next call ends it whatever number it brings.
// Special(1) followed by Special(2) ends the first and does not start the second.
void CharacterCombat::Special(int special) {
    c_.weapons().leaveRelax();
    if (specialAttack != 0) {
        c_.animator->setTrigger("SpecialEndTrigger");
        c_.locks().lockBoth(0.6f);
        c_.locks().UnLock(true, true);
        specialAttack = 0;
        return;
    }
    specialAttack = special;
    c_.animator->setInteger("Action", special);
    c_.animator->setTrigger("SpecialAttackTrigger");
    c_.locks().lockBoth(0.5f);
}

void CharacterCombat::Cast(int attackSide, std::string type) {
    c_.weapons().leaveRelax();
    Animator& animator = *c_.animator;
    // Side 0 is the request to end a cast, and gives back the action lock that starting one took.
    if (attackSide == 0) {
        animator.setTrigger("CastEndTrigger");
        c_.locks().canAction = true;
        isCasting = false;
        c_.locks().lockBoth(0.1f);
        return;
    }
    castHands(attackSide);
    const Weapon stance = c_.weapons().weapon;
    const bool grounded = c_.movement().isGrounded;
    // Exclusive upper bound for the attack cast draw: 4 allows 1 to 3, and the 3 set for the
    // stances below allows 1 to 2.
    int k = 4;
    if (stance == Weapon::UNARMED || stance == Weapon::STAFF || stance == Weapon::ARMED) {
        k = 3;
        if (grounded) {
            // Each type owns a pair of numbers: a draw of 2 becomes 2 for buff, 4 for AOE and 6
            // for summon.
            const int n = c_.randomRange(1, 3);
            if (type == "buff") {
                animator.setInteger("Action", n);
            } else if (type == "AOE") {
                animator.setInteger("Action", n + 2);
            } else if (type == "summon") {
                animator.setInteger("Action", n + 4);
            }
        }
    }
    // In the air no cast starts, so neither isCasting nor the lock is touched.
    if (!grounded) {
        return;
    }
    if (type == "attack") {
        animator.setInteger("Action", c_.randomRange(1, k));
        animator.setTrigger("AttackCastTrigger");
    } else {
        animator.setTrigger("CastTrigger");
    }
    isCasting = true;
    c_.locks().canAction = false;
    c_.locks().Lock(true, true, false, 0, 0.8f); // Held until the cast is ended.
}

// Side 4 means that the hands decide: both empty gives 3, only the left empty gives 1, only the
// right empty gives 2. Other sides are passed on as they are.
void CharacterCombat::castHands(int attackSide) {
    const CharacterWeapons& weapons = c_.weapons();
    Animator& animator = *c_.animator;
    if (attackSide != 4) {
        animator.setInteger("LeftRight", attackSide);
    } else if (weapons.leftWeapon == 0 && weapons.rightWeapon == 0) {
        animator.setInteger("LeftRight", 3);
    } else if (weapons.leftWeapon == 0) {
        animator.setInteger("LeftRight", 1);
    } else if (weapons.rightWeapon == 0) {
        animator.setInteger("LeftRight", 2);
    }
}

void CharacterCombat::Blocking() {
    const bool held = c_.input().targetBlock < -0.1f;
    // Checked on each call, so losing the ground or the action lock ends the block even while the
    // axis is held.
    if (held && c_.locks().canAction && c_.movement().isGrounded) {
        // The trigger fires only on the call that starts the block; later calls just keep the
        // Blocking flag set.
        if (!isBlocking) {
            c_.animator->setTrigger("BlockTrigger");
        }
        isBlocking = true;
        c_.animator->setBool("Blocking", true);
        c_.rb->setVelocity(Vector3::zero());
        c_.rb->setAngularVelocity(Vector3::zero());
        c_.input().move = Vector3::zero();
        c_.movement().newVelocity = Vector3::zero(); // Or a block while running slides on.
    } else {
        isBlocking = false;
        c_.animator->setBool("Blocking", false);
    }
}

void CharacterCombat::_BlockBreak() {
    c_.startRoutine(runBlockBreak());
}

// Root motion is on for the one second wait, so the animation itself moves the character during
// the break.
Routine CharacterCombat::runBlockBreak() {
    c_.animator->setApplyRootMotion(true);
    c_.animator->setTrigger("BlockBreakTrigger");
    co_await waitSeconds(1);
    c_.animator->setApplyRootMotion(false);
}

} // namespace canopy

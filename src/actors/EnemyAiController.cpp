/*
 * Drives an enemy each frame from its distance to the player. onUpdate turns the distance into two
 * flags, followtarget and isattacking, which chaseStep and then attackStep act on. Two more flags,
 * followingNow and attackingNow, mark an animator switch that is still owed, so entering a state
 * sets the animation once rather than every frame. Setting isdead from outside diverts every later
 * update to Dead.
 */
#include "actors/EnemyAiController.hpp"

#include "actors/PlayerLookup.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/navigation/NavMeshAgent.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/Runtime.hpp"

#include <algorithm>

namespace canopy {

void EnemyAiController::describe(TypeBuilder<EnemyAiController>& t) {
    using E = EnemyAiController;
    t.fields<&E::animation, &E::lookRadius, &E::target, &E::agent, &E::isdead, &E::isAttack,
             &E::distance, &E::isattacking, &E::isidle, &E::followtarget, &E::followingNow,
             &E::attackingNow, &E::idlenow>()
        .classFields<&E::instance>()
        .operations<&E::Dead, &E::FaceTarget, &E::Attack, &E::ResetAttack, &E::Idle>()
        .needsComponents<Animator, NavMeshAgent>();
}

void EnemyAiController::onCreate() {
    isdead = false;
    animation = object().getComponent<Animator>();
    // Class-wide, so each new enemy replaces the one before it.
    instance = Ref<EnemyAiController>(this);
}

void EnemyAiController::onStart() {
    followingNow = true;
    attackingNow = true;
    target = registeredPlayer();
    agent = object().getComponent<NavMeshAgent>();
}

void EnemyAiController::onUpdate() {
    if (isdead) {
        Dead();
        return;
    }
    if (!target) {
        // No player to chase: the enemy stands where it is.
        if (!reportedNoPlayer) {
            // The player is looked up only in onStart, so this state can last; the flag limits the
            // log to one line per enemy and drops the agent's path once.
            reportedNoPlayer = true;
            runtime().log().error("EnemyAiController on " + object().path() +
                                  ": no registered player");
            agent->resetPath();
        }
        return;
    }
    distance = canopy::distance(target->transform().position(), transform().position());
    // With a stopping distance of 2 the enemy attacks up to 3 away and, with a lookRadius of 10,
    // chases from there up to 10. Farther out neither branch runs and the flags keep their values,
    // so a chase under way goes on at 12.
    const float attackRange = agent->stoppingDistance + 1;
    if (distance <= attackRange) {
        isattacking = true;
    } else if (distance <= lookRadius) {
        isattacking = false;
        followtarget = true;
    }
    chaseStep();
    attackStep();
    if (followtarget) {
        agent->setDestination(target->transform().position());
    }
}

void EnemyAiController::chaseStep() {
    if (!followtarget) {
        followingNow = true;
        return;
    }
    FaceTarget();
    agent->setDestination(target->transform().position());
    // True until this chase has set its animation. Clearing isattacking here also makes the
    // attackStep that follows return early in the same frame.
    if (followingNow) {
        isattacking = false;
        animation->setBool("isRunning", true);
        animation->setBool("Attacking", false);
        followingNow = false;
    }
}

void EnemyAiController::attackStep() {
    if (!isattacking) {
        attackingNow = true;
        return;
    }
    FaceTarget();
    if (attackingNow) {
        // Ends the chase before onUpdate tests followtarget again, so that last check sends the
        // agent no further destination.
        followtarget = false;
        animation->setBool("isRunning", false);
        animation->setBool("Attacking", true);
        attackingNow = false;
    }
}

void EnemyAiController::FaceTarget() {
    if (!target) {
        return;
    }
    Vector3 direction = (target->transform().position() - transform().position()).normalized();
    direction.y = 0;
    // Straight above or on the enemy there is no way to face: keep the current heading.
    if (direction.sqrMagnitude() < 1e-12f) {
        return;
    }
    const Quaternion look = Quaternion::lookRotation(direction);
    // At 0.02 s per frame this is 0.02 * 5 = 0.1 of the remaining turn. From 0.2 s upwards the cap
    // of 1 applies, so a slow frame ends exactly on the target heading instead of turning past it.
    const float fraction =
        std::min(1.0f, static_cast<float>(runtime().time().deltaTime()) * kTurnRate);
    transform().setRotation(Quaternion::slerp(transform().rotation(), look, fraction));
}

// Runs on every update while isdead is set, so it must stay harmless to repeat: it only writes
// constant values.
void EnemyAiController::Dead() {
    isattacking = false;
    attackingNow = false;
    followingNow = false;
    followtarget = false;
    animation->setBool("isRunning", false);
    animation->setBool("isAttacking", false);
    animation->setBool("isDead", true);
}

void EnemyAiController::Attack() {
    // isAttack holds from one accepted call until ResetAttack runs kAttackSeconds later; calls in
    // between are ignored. It is separate from isattacking, which onUpdate derives from the
    // distance.
    if (isAttack) {
        return;
    }
    isAttack = true;
    animation->setBool("isAttacking", true);
    animation->setBool("isRunning", false);
    invoke("ResetAttack", kAttackSeconds);
}

void EnemyAiController::ResetAttack() {
    isAttack = false;
}

void EnemyAiController::Idle() {
    animation->setBool("isAttacking", false);
}

namespace {
const TypeRegistration<EnemyAiController> registration("EnemyAiController");
} // namespace

} // namespace canopy

/*
 * Keeps an object running after the registered player. onStart looks up the player and the
 * object's own agent and animator, and onUpdate uses them each frame to choose between standing
 * and running. The components are used without null checks, which relies on describe asking for
 * both of them.
 */
#include "actors/FollowPlayer.hpp"

#include "actors/PlayerLookup.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/navigation/NavMeshAgent.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/Runtime.hpp"

namespace canopy {

void FollowPlayer::describe(TypeBuilder<FollowPlayer>& t) {
    using F = FollowPlayer;
    t.fields<&F::target, &F::agent, &F::distance, &F::animation>()
        .operations<&F::Running, &F::Idle>()
        .needsComponents<Animator, NavMeshAgent>();
}

void FollowPlayer::onStart() {
    target = registeredPlayer();
    agent = object().getComponent<NavMeshAgent>();
    animation = object().getComponent<Animator>();
}

void FollowPlayer::onUpdate() {
    if (!target) {
        // No player to follow: the follower stands where it is.
        if (!reportedNoPlayer) {
            // Set once and not cleared, so a missing player costs one log line and one path reset,
            // not one per frame.
            reportedNoPlayer = true;
            runtime().log().error("FollowPlayer on " + object().path() + ": no registered player");
            agent->resetPath();
        }
        return;
    }
    distance = canopy::distance(target->transform().position(), transform().position());
    // With a stopping distance of 2 the follower stands at 2.5 or nearer. This branch sends no new
    // destination, so the agent keeps the last one it got.
    if (distance <= agent->stoppingDistance + kStandMargin) {
        animation->setBool("isRunning", false);
        return;
    }
    animation->setBool("isRunning", true);
    agent->setDestination(target->transform().position());
}

void FollowPlayer::Running() {
    animation->setBool("isRunning", true);
}

void FollowPlayer::Idle() {
    animation->setBool("isRunning", false);
}

namespace {
const TypeRegistration<FollowPlayer> registration("FollowPlayer");
} // namespace

} // namespace canopy

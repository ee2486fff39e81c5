/*
 * Sends a navigation agent to target with the running animation on, until it arrives or the target
 * is gone. onStart finds the agent and schedules startRunning, which only raises run; onUpdate
 * then calls running on each update while that flag is up. Both endings lower the flag, which
 * stops those calls.
 */
#include "actors/Runner.hpp"

#include "platform/animation/Animator.hpp"
#include "platform/compat/Portability.hpp"
#include "platform/navigation/NavMeshAgent.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/Runtime.hpp"

#include <charconv>

namespace canopy {

namespace {

/// The shortest text that reads back as the same float, with no trailing ".0".
std::string shortest(float value) {
    char buffer[32];
    const auto end = toChars(buffer, buffer + sizeof buffer, value).ptr;
    // The length comes from the end pointer, as the characters written carry no terminating null.
    return std::string(buffer, end);
}

} // namespace

void Runner::describe(TypeBuilder<Runner>& t) {
    using R = Runner;
    t.requiredFields<&R::animation, &R::target>()
        .fields<&R::agent, &R::run>()
        .operation("runTrue", &R::startRunning)
        .operations<&R::running, &R::DestroyObject>()
        .needsComponents<NavMeshAgent>();
}

void Runner::onStart() {
    agent = object().getComponent<NavMeshAgent>();
    // The name must match the operation registered in describe, where "runTrue" stands for
    // startRunning.
    invoke("runTrue", kStartSeconds);
}

void Runner::onUpdate() {
    if (run) {
        running();
    }
}

void Runner::startRunning() {
    run = true;
}

void Runner::running() {
    if (!target) {
        // The point to run to is gone (a zone reached and removed): stop where it is.
        run = false;
        runtime().log().error("runAmazonian on " + object().path() + ": no target");
        animation->setBool("running", false);
        agent->resetPath();
        return;
    }
    animation->setBool("running", true);
    // Set again on each call, so the agent keeps up with a target that moves.
    agent->setDestination(target->transform().position());
    const float remaining = agent->remainingDistance();
    const float stopping = agent->stoppingDistance;
    if (hasArrived(remaining, stopping)) {
        // Lowered before the log line is built, so that line reports False.
        run = false;
        runtime().log().info(arrivalLine(run, stopping, remaining));
        animation->setBool("running", false);
    }
}

void Runner::DestroyObject() {
    runtime().destroy(object());
}

bool Runner::hasArrived(float remaining, float stoppingDistance) {
    // With a stopping distance of 2, a remaining 2.5 counts as arrived, while 3.5 is too far and
    // 0.8 fails the lower bound.
    return remaining > 1 && remaining <= stoppingDistance + 1;
}

std::string Runner::arrivalLine(bool run, float stoppingDistance, float remaining) {
    return "runing bool : " + std::string(run ? "True" : "False") +
           "dis: " + shortest(stoppingDistance + 1) + " remaining : " + shortest(remaining);
}

namespace {
const TypeRegistration<Runner> registration("runAmazonian");
} // namespace

} // namespace canopy

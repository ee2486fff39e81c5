/*
 * Sends an agent to its target after a delay of kStartSeconds and stops the running animation when
 * it arrives. onStart schedules runTrue by name; that sets run, and while run is true onUpdate
 * calls running, which steers, measures the remaining path and clears run on arrival or when the
 * target is gone.
 */
#include "actors/runAmazonian.hpp"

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
    // The string is built from the written range, so no terminating zero is needed.
    return std::string(buffer, end);
}

} // namespace

void runAmazonian::describe(TypeBuilder<runAmazonian>& t) {
    using R = runAmazonian;
    t.requiredFields<&R::animation, &R::target>()
        .fields<&R::agent, &R::run>()
        .operations<&R::runTrue, &R::running, &R::DestroyObject>()
        .needsComponents<NavMeshAgent>();
}

void runAmazonian::onStart() {
    agent = object().getComponent<NavMeshAgent>();
    invoke("runTrue", kStartSeconds);
}

void runAmazonian::onUpdate() {
    if (run) {
        running();
    }
}

void runAmazonian::runTrue() {
    run = true;
}

void runAmazonian::running() {
    if (!target) {
        // The point to run to is gone (a zone reached and removed): stop where it is.
        run = false;
        runtime().log().error("runAmazonian on " + object().path() + ": no target");
        animation->setBool("running", false);
        agent->resetPath();
        return;
    }
    animation->setBool("running", true);
    // Set again on each update, so a target that moves is followed.
    agent->setDestination(target->transform().position());
    const float remaining = agent->remainingDistance();
    const float stopping = agent->stoppingDistance;
    if (hasArrived(remaining, stopping)) {
        run = false;
        runtime().log().info(arrivalLine(run, stopping, remaining));
        animation->setBool("running", false);
    }
}

void runAmazonian::DestroyObject() {
    runtime().destroy(object());
}

// With a stopping distance of 0.5 the range is above 1 and up to 1.5: 1.2 has arrived, 1.6 and 1
// have not. The stopping distance has to be above 0 for any value to pass.
bool runAmazonian::hasArrived(float remaining, float stoppingDistance) {
    return remaining > 1 && remaining <= stoppingDistance + 1;
}

std::string runAmazonian::arrivalLine(bool run, float stoppingDistance, float remaining) {
    // For 0.5 and 1.25 with run false this gives "runing bool : Falsedis: 1.5 remaining : 1.25".
    return "runing bool : " + std::string(run ? "True" : "False") +
           "dis: " + shortest(stoppingDistance + 1) + " remaining : " + shortest(remaining);
}

namespace {
const TypeRegistration<runAmazonian> registration("runAmazonian");
} // namespace

} // namespace canopy

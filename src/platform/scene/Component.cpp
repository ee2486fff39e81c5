/*
 * Forwards a component's requests to its object and runtime, which hold the shared state.
 * Switching it on or off runs a hook only when the lifecycle allows, and the four base stepping
 * hooks report themselves as unused so the runtime can stop calling them.
 */
#include "platform/scene/Component.hpp"

#include "platform/scene/Runtime.hpp"
#include "platform/scene/SceneObject.hpp"

namespace canopy {

Transform& Component::transform() const {
    return object_->transform();
}

Runtime& Component::runtime() const {
    return object_->runtime();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !isDestroyRequested() && object_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    // The flag alone changes here; createComponent and activateTree read it when the object
    // becomes active.
    if (!wasCreated() || isDestroyRequested() || !object_->activeInHierarchy()) {
        return;
    }
    if (enabled) {
        runtime().enableComponent(*this);
    } else {
        runtime().disableComponent(*this);
    }
}

void Component::onFixedUpdate() {
    stepUnused(kFixedStep);
}

void Component::onUpdate() {
    stepUnused(kFrameStep);
}

void Component::onLateUpdate() {
    stepUnused(kLateStep);
}

void Component::onGui() {
    stepUnused(kGuiStep);
}

// An override must not call its base stepping hook: that sets the bit too and drops the component
// from the pass.
void Component::stepUnused(StepBits step) {
    // Telling the runtime here keeps the step passes from reading anything back after each
    // call; the next end of frame drops this component from that pass.
    unusedSteps_ |= step;
    runtime().stepListsDirty_ = true;
}

void Component::invoke(std::string_view operation, double seconds) {
    runtime().requestDelayedCall(*this, std::string(operation), seconds);
}

RoutineId Component::startRoutine(Routine routine) {
    // With an empty name, stopRoutine(name) cannot reach it; keep the id.
    return runtime().startRoutine(*this, {}, std::move(routine));
}

RoutineId Component::startRoutine(std::string_view name, Routine routine) {
    return runtime().startRoutine(*this, std::string(name), std::move(routine));
}

void Component::stopRoutine(std::string_view name) {
    runtime().routines_.stopNamed(*this, name);
}

void Component::stopRoutine(RoutineId id) {
    runtime().routines_.stop(id);
}

void Component::stopAllRoutines() {
    runtime().routines_.stopAll(*this);
}

} // namespace canopy

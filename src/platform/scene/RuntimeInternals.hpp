#pragma once
// The runtime's service-facing side: what platform services, the scene loader, the
// executable's tools, benchmarks and tests call on the engine's behalf. Game components use
// Runtime's public face only; nothing here is for them.
//
//     RuntimeInternals(runtime).deliverTriggerEnter(receiver, other);

#include "platform/scene/Runtime.hpp"

#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace canopy {

class RuntimeInternals {
public:
    explicit RuntimeInternals(Runtime& runtime) : runtime_(runtime) {}

    /// Every live component in the order the runtime dispatches to them.
    const std::vector<Component*>& liveComponents() const { return runtime_.components_; }

    // Hooks run for a service, under the same rules as the frame's own: only for a
    // component that has started, is enabled, is on an active object and is not being
    // destroyed.
    void deliverTriggerEnter(Component& component, Collider& other) {
        runtime_.deliverTriggerEnter(component, other);
    }
    void deliverTriggerExit(Component& component, Collider& other) {
        runtime_.deliverTriggerExit(component, other);
    }
    void deliverInverseKinematics(Component& component, int layer) {
        runtime_.deliverInverseKinematics(component, layer);
    }

    /// Calls a registered operation by name; returns false when the component has none
    /// taking that many arguments.
    bool callOperation(Component& component, std::string_view operation,
                       std::span<const Value> args = {}) {
        return runtime_.callOperation(component, operation, args);
    }
    /// The same, returning the operation's result; throws RegistryError when there is none.
    Value callOperationWithResult(Component& component, std::string_view operation,
                                  std::span<const Value> args) {
        return runtime_.callOperationWithResult(component, operation, args);
    }

    /// Told of every transform change, until removed.
    void addTransformObserver(TransformObserver& observer) {
        runtime_.addTransformObserver(observer);
    }
    void removeTransformObserver(TransformObserver& observer) {
        runtime_.removeTransformObserver(observer);
    }

    /// Replaces the active scene with one built from `specs`; objects marked to survive stay.
    void switchScene(std::unique_ptr<Scene> scene, const std::vector<ObjectSpec>& specs) {
        runtime_.switchScene(std::move(scene), specs);
    }

    /// Time spent inside component hooks during the last whole frame, by phase.
    const HookTimes& lastHookTimes() const { return runtime_.lastHookTimes_; }

    /// From now on, sums where each frame's time goes (see PhaseTimes.hpp); off by default.
    void measurePhases() { runtime_.measurePhases(); }
    /// The sums so far; nullptr while phases are not measured.
    const PhaseTimes* phaseTimes() const { return runtime_.phaseTimes_.get(); }

private:
    Runtime& runtime_;
};

} // namespace canopy

#pragma once
// The base of every behaviour attached to a scene object. The runtime calls its hooks in
// the order written down in docs/ARCHITECTURE.md; a component reaches the engine's services
// through its runtime, never through globals.

#include "platform/core/Ref.hpp"
#include "platform/time/Routine.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace canopy {

class SceneObject;
class Runtime;
class Transform;
class Collider;
struct TypeInfo;
template <class T> class TypeBuilder;

class Component : public Trackable {
public:
    Component() = default;
    ~Component() override = default;

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    Runtime& runtime() const;
    const TypeInfo& type() const { return *type_; }

    bool enabled() const { return enabled_; }
    /// Turning a component off or on runs its deactivation or activation hook.
    void setEnabled(bool enabled);
    /// Enabled, on an object that is active in the hierarchy, and not being destroyed.
    bool isActiveAndEnabled() const;
    bool isDestroyRequested() const { return destroyRequested_; }
    bool hasStarted() const { return started_; }
    bool wasCreated() const { return created_; }
    /// Order in which creation hooks ran (0 before this one's has run).
    std::uint64_t creationOrder() const { return creationOrder_; }

    /// Requests this component's operation `operation` after `seconds` of game time.
    void invoke(std::string_view operation, double seconds);
    /// Starts a timed routine; its body has already run up to its first wait.
    RoutineId startRoutine(Routine routine);
    /// Starts a routine under a name that `stopRoutine(name)` can end.
    RoutineId startRoutine(std::string_view name, Routine routine);
    void stopRoutine(std::string_view name);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

protected:
    // Lifecycle hooks; see docs/ARCHITECTURE.md for when each runs. The four stepping hooks
    // note when a class leaves them as they are, so the runtime stops calling them.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onStart() {}
    virtual void onFixedUpdate() { unusedSteps_ |= kFixedStep; }
    virtual void onUpdate() { unusedSteps_ |= kFrameStep; }
    virtual void onLateUpdate() { unusedSteps_ |= kLateStep; }
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onGui() { unusedSteps_ |= kGuiStep; }
    virtual void onInverseKinematics(int /*layer*/) {}
    virtual void onDestroy() {}

private:
    friend class Runtime;

    enum StepBits : std::uint8_t { kFixedStep = 1, kFrameStep = 2, kLateStep = 4, kGuiStep = 8 };
    friend class SceneObject;
    friend class SceneBuilder;

    SceneObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    std::uint64_t creationOrder_ = 0; // 0 until the creation hook has run.
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyRequested_ = false;
    bool destroyHookRan_ = false;
    bool objectActive_ = false; // Its object's hierarchy flag, kept here for the step passes.
    bool freeing_ = false;      // Set just before the runtime frees it.
    std::uint8_t unusedSteps_ = 0;
};

} // namespace canopy

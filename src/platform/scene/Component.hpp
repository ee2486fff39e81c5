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
    bool isDestroyRequested() const { return stage_ >= Stage::DestroyRequested; }
    /// Its start hook ran, and no destruction has been asked for since.
    bool hasStarted() const { return stage_ == Stage::Started; }
    bool wasCreated() const { return creationOrder_ != 0; }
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
    virtual void onFixedUpdate();
    virtual void onUpdate();
    virtual void onLateUpdate();
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onGui();
    virtual void onInverseKinematics(int /*layer*/) {}
    virtual void onDestroy() {}

private:
    friend class Runtime;
    friend class SceneObject;
    friend class SceneBuilder;

    /// The lifecycle in the order it runs; a component only ever moves forward. Whether the
    /// creation hook ran is told by the creation order, since destruction may be asked for
    /// before it.
    enum class Stage : std::uint8_t {
        Attached,         // On its object, waiting for the object to become active.
        Created,          // Its creation hook ran; its start is to come.
        Started,          // Its start hook ran: it takes part in the step passes.
        DestroyRequested, // From now on no hook but its destruction hook.
        DestroyHookRan,   // Its destruction hook ran (if its creation hook had).
        Freeing,          // Freed at the end of this frame's destruction pass.
    };
    enum StepBits : std::uint8_t { kFixedStep = 1, kFrameStep = 2, kLateStep = 4, kGuiStep = 8 };

    void advanceTo(Stage stage) { stage_ = stage_ < stage ? stage : stage_; }
    /// A base stepping hook ran: its class leaves that hook as it is.
    void stepUnused(StepBits step);

    SceneObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    std::uint64_t creationOrder_ = 0; // 0 until the creation hook has run.
    // Side by side, so that the step passes test what they need in one or two bytes.
    Stage stage_ = Stage::Attached;
    bool enabled_ : 1 = true;
    bool objectActive_ : 1 = false; // Its object's hierarchy flag, kept here for the passes.
    bool startQueued_ : 1 = false;
    std::uint8_t unusedSteps_ : 4 = 0; // StepBits.
};

} // namespace canopy

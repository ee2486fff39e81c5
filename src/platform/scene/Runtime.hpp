#pragma once
// The runtime: owns the loaded scenes with their objects and components, the engine's
// services, and runs the frame loop in the fixed order written down in
// docs/ARCHITECTURE.md. Tests build as many runtimes as they like; nothing here is global.
// Its public face is what game components may use; what services, the scene loader and
// tools call on the engine's behalf is in RuntimeInternals.hpp.

#include "platform/log/Log.hpp"
#include "platform/math/Quaternion.hpp"
#include "platform/random/Random.hpp"
#include "platform/registry/Value.hpp"
#include "platform/scene/DelayedCalls.hpp"
#include "platform/scene/HookTimes.hpp"
#include "platform/scene/PhaseTimes.hpp"
#include "platform/scene/RoutineScheduler.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/scene/SceneObject.hpp"
#include "platform/scene/Service.hpp"
#include "platform/store/SettingsStore.hpp"
#include "platform/system/Application.hpp"
#include "platform/time/Time.hpp"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace canopy {

class AssetLibrary;
class SceneLoader;
class Template;
struct ObjectSpec;

struct RuntimeOptions {
    std::filesystem::path assetDir;
    /// Where the settings store and the log file live; empty keeps both in memory only.
    std::filesystem::path dataDir;
    /// How the store's file keeps its journal: a write-ahead log beside it, or (where the file
    /// system has no shared memory, as in the browser) a rollback journal only while it commits.
    SettingsStore::Journal storeJournal = SettingsStore::Journal::WriteAhead;
    /// Where baked navigation meshes are kept and looked for; empty: `dataDir`/navmesh (and no
    /// cache at all without a `dataDir`). The browser build ships them baked, read-only.
    std::filesystem::path navMeshCacheDir;
    std::uint64_t seed = 0;
    bool headless = true;
    /// Whether the platform can start threads. The browser build cannot (a thread needs memory
    /// shared with a worker, which needs headers a plain server does not send): there the
    /// background scene reader reads on the main thread, when its scene is taken.
    bool threads = true;
    bool echoLog = true;
};

class Runtime {
public:
    explicit Runtime(RuntimeOptions options);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// Runs one frame of `unscaledDelta` seconds (capped at Time::kMaxFrameTime).
    void frame(double unscaledDelta);

    // Services.
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Log& log() { return log_; }
    SettingsStore& store() { return *store_; }
    Application& app() { return app_; }
    Random& random() { return random_; }
    SceneLoader& scenes() { return *scenes_; }
    AssetLibrary& assets() { return *assets_; }
    const RuntimeOptions& options() const { return options_; }

    template <class S> S& addService(std::unique_ptr<S> service) {
        S& ref = *service;
        servicesByType_[typeid(S)] = service.get();
        services_.push_back(std::move(service));
        return ref;
    }
    template <class S> S* findService() const {
        const auto it = servicesByType_.find(typeid(S));
        return it == servicesByType_.end() ? nullptr : static_cast<S*>(it->second);
    }
    /// The service of that type; a runtime set up without it is a programming error.
    template <class S> S& service() const {
        S* s = findService<S>();
        if (!s) {
            missingService(typeid(S).name());
        }
        return *s;
    }

    // Objects.
    /// A new, empty, active object in the active scene (or under `parent`).
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    /// A copy of a template at a world pose; its creation hooks run at once.
    SceneObject& instantiate(const Template& source, Vector3 position, Quaternion rotation,
                             SceneObject* parent = nullptr);
    /// Requests destruction at the end of the frame; from now on no hook but onDestroy.
    void destroy(SceneObject& object);
    void destroy(Component& component);
    /// Marks a root object (or the root of `object`) to survive scene loads.
    void keepAcrossLoads(SceneObject& object);

    // Look-ups over the loaded scenes (active objects only, unless asked otherwise).
    Scene* activeScene() const { return active_.get(); }
    Scene& survivors() const { return *survivors_; }
    /// By name, or by slash-separated path from a root ("Canvas/Pause").
    SceneObject* find(std::string_view nameOrPath) const;
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    template <class T> T* findComponent(bool includeInactive = false) const {
        T* found = nullptr;
        visitObjects(includeInactive, [&](SceneObject& o) {
            if (!found) {
                found = o.getComponent<T>();
            }
            return found == nullptr;
        });
        return found;
    }
    template <class T> std::vector<T*> findComponents(bool includeInactive = false) const {
        std::vector<T*> found;
        visitObjects(includeInactive, [&](SceneObject& o) {
            for (T* t : o.getComponents<T>()) {
                found.push_back(t);
            }
            return true;
        });
        return found;
    }
    /// Every object depth first in scene order, survivors last; stop by returning false.
    template <class F> void visitObjects(bool includeInactive, F&& visit) const {
        for (const Scene* s : {active_.get(), survivors_.get()}) {
            if (!s) {
                continue;
            }
            for (const auto& root : s->roots_) {
                if (!visitTree(*root, includeInactive, visit)) {
                    return;
                }
            }
        }
    }

private:
    friend class SceneObject;
    friend class Component;
    friend class Transform;
    friend class RuntimeInternals;

    enum StepList { kFixedList, kFrameList, kLateList, kGuiList, kStepListCount };

    template <class F> static bool visitTree(SceneObject& o, bool includeInactive, F& visit) {
        if (!includeInactive && !o.activeInHierarchy()) {
            return true;
        }
        if (!visit(o)) {
            return false;
        }
        for (const auto& child : o.children_) {
            if (!visitTree(*child, includeInactive, visit)) {
                return false;
            }
        }
        return true;
    }
    [[noreturn]] static void missingService(const char* name);

    // On behalf of services and tools (through RuntimeInternals) and of the scene model.
    void addTransformObserver(TransformObserver& observer) { observers_.push_back(&observer); }
    void removeTransformObserver(TransformObserver& observer);
    void notifyTransformChanged(SceneObject& object);
    void deliverTriggerEnter(Component& component, Collider& other);
    void deliverTriggerExit(Component& component, Collider& other);
    void deliverInverseKinematics(Component& component, int layer);
    bool callOperation(Component& component, std::string_view operation,
                       std::span<const Value> args);
    Value callOperationWithResult(Component& component, std::string_view operation,
                                  std::span<const Value> args);
    void switchScene(std::unique_ptr<Scene> scene, const std::vector<ObjectSpec>& specs);

    // On behalf of components.
    void requestDelayedCall(Component& component, std::string operation, double seconds);
    RoutineId startRoutine(Component& component, std::string name, Routine routine);

    // Lifecycle.
    std::vector<SceneObject*> build(const std::vector<ObjectSpec>& specs, Scene& scene,
                                    SceneObject* parent, const std::string& file, bool runChecks);
    bool passesRequirements(SceneObject& copy);
    void componentAttached(Component& component);
    void activateTree(SceneObject& object);
    void deactivateTree(SceneObject& object);
    void createComponent(Component& component);
    void enableComponent(Component& component);
    void disableComponent(Component& component);
    void markDestroyed(SceneObject& object);
    void runDestroyHooks(SceneObject& object);
    void runDestroyHook(Component& component);
    void markFreeing(SceneObject& object);
    void runStarts();
    bool canStep(const Component& component) const;
    template <class Hook> void step(StepList list, Hook hook);
    /// Runs one step pass and adds the time spent in it to `spent` (nothing for an empty one).
    template <class Hook> void timedStep(StepList list, double& spent, Hook hook);
    void pruneStepLists();
    /// Calls every service in order, timing each call when phases are measured.
    template <class Call> void eachService(ServicePhase phase, Call call);
    /// Runs `work`, adding its time to `spent` when phases are measured.
    template <class Work> void measured(double PhaseTimes::*spent, Work work);
    void measurePhases();

    // Frame phases.
    void beginFrame(double unscaledDelta);
    void physicsSteps();
    void perFrameSteps();
    void dueRoutinesAndCalls();
    void animation();
    void afterFrameSteps();
    void interfacePass();
    void endOfFrame();
    void destroyPending();

    RuntimeOptions options_;
    Log log_;
    Time time_;
    Random random_;
    Application app_;
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<AssetLibrary> assets_;
    std::unique_ptr<SceneLoader> scenes_;
    RoutineScheduler routines_;
    DelayedCalls delayedCalls_;

    std::vector<std::unique_ptr<Service>> services_;
    std::unordered_map<std::type_index, Service*> servicesByType_;
    std::vector<TransformObserver*> observers_;

    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> survivors_;
    std::vector<Component*> components_; // Every live component, in order of attachment.
    // One dispatch list per stepping hook, in the same order; a component leaves a list once
    // it shows that its class does not use that hook.
    std::array<std::vector<Component*>, kStepListCount> stepLists_;
    bool stepListsDirty_ = false; // A component showed that it leaves a stepping hook unused.
    std::vector<Component*> startQueue_;
    std::vector<Ref<SceneObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    double physicsAccumulator_ = 0;
    HookTimes hookTimes_;                    // Of the frame running.
    HookTimes lastHookTimes_;                // Of the last whole frame.
    std::unique_ptr<PhaseTimes> phaseTimes_; // Only while a tool measures the phases.
    std::uint64_t nextCreationOrder_ = 1;
};

} // namespace canopy

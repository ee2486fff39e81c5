/*
 * Drives the scene one frame at a time and carries its objects and components from creation to
 * destruction. Creation and activation hooks run at once, while start hooks wait in startQueue_
 * and destruction requests wait in two lists that destroyPending() empties. A component's stage
 * only moves forward, and the step passes test it through canStep() before calling a hook. The
 * step lists, the start queue and components_ hold plain pointers to components that their objects
 * own, so destroyPending() purges them before it frees anything.
 */
#include "platform/scene/Runtime.hpp"

#include "platform/core/CppTypeName.hpp"
#include "platform/data/AssetLibrary.hpp"
#include "platform/data/LoadError.hpp"
#include "platform/data/Template.hpp"
#include "platform/registry/TypeRegistry.hpp"
#include "platform/scene/SceneBuilder.hpp"
#include "platform/scene/SceneLoader.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>
#include <utility>

namespace canopy {

namespace {

/// Components added at run time whose class never registered get this description.
const TypeInfo& unregisteredType() {
    // Built on first use and kept for the program's life, so components may hold its address in
    // type_.
    static const TypeInfo info = [] {
        TypeInfo t;
        t.name = "(unregistered)";
        t.matches = [](const Component&) { return false; };
        return t;
    }();
    return info;
}

/// At most this many physics steps per frame: the capped frame time at time scale 1.
const int kMaxPhysicsStepsPerFrame =
    static_cast<int>(std::ceil(Time::kMaxFrameTime / Time::kFixedStep));

// The steady clock never runs backwards, so a difference of two readings cannot be negative when
// the system time is changed.
double secondsNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

/// Runs `work` and adds the seconds it took to `spent`.
template <class Work> void timed(double& spent, Work&& work) {
    const double start = secondsNow();
    work();
    spent += secondsNow() - start;
}

/// A service's class name as a tool prints it: demangled, without the namespace.
std::string serviceName(const Service& service) {
    // The last "::" decides: for "canopy::Foo" it stands at 6, so the name starts at 8 and "Foo"
    // is left. A name without a namespace is returned whole.
    const std::string name = cppTypeName(typeid(service));
    const std::size_t colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

} // namespace

// random_ and app_ read options_, since the parameter has been moved from by then. Members
// initialise in declaration order, so options_ must stay declared ahead of both.
Runtime::Runtime(RuntimeOptions options)
    : options_(std::move(options)), random_(options_.seed), app_(log_, options_.headless) {
    log_.setEcho(options_.echoLog);
    // Without a data directory no log file is opened and the store is given no path.
    if (!options_.dataDir.empty()) {
        log_.openFile(options_.dataDir / "canopy.log");
        store_ = std::make_unique<SettingsStore>(options_.dataDir / "settings.db", log_,
                                                 options_.storeJournal);
    } else {
        store_ = std::make_unique<SettingsStore>(log_);
    }
    assets_ = std::make_unique<AssetLibrary>(options_.assetDir,
                                             options_.headless ? AssetLibrary::Reading::Headless
                                                               : AssetLibrary::Reading::ForDrawing);
    scenes_ = std::make_unique<SceneLoader>(*this, *assets_, log_);
    // An empty scene stands in until the first switch, so createObject() has somewhere to put its
    // roots from the start. Objects passed to keepAcrossLoads() move to the other scene, which
    // switchScene() does not touch.
    active_ = std::make_unique<Scene>("", -1);
    survivors_ = std::make_unique<Scene>("(surviving)", -1);
}

Runtime::~Runtime() {
    // Background readers first, then the objects (their destruction hooks may still use
    // services), then the services themselves.
    scenes_.reset();
    for (Scene* scene : {active_.get(), survivors_.get()}) {
        // destroy() only marks and queues, so the roots stay in place while this loop walks them;
        // the freeing happens in destroyPending() below.
        for (const auto& root : scene->roots_) {
            destroy(*root);
        }
    }
    destroyPending();
    store_->commit(); // What the last hooks wrote is kept.
    routines_ = RoutineScheduler();
    active_.reset();
    survivors_.reset();
    services_.clear();
}

// Does not return: the process ends here, so callers have no failure to handle.
void Runtime::missingService(const char* name) {
    std::fprintf(stderr, "canopy: a component asked for a service this runtime lacks: %s\n", name);
    std::abort();
}

void Runtime::removeTransformObserver(TransformObserver& observer) {
    std::erase(observers_, &observer);
}

// ---------------------------------------------------------------------------------------
// The frame. Each phase is documented in docs/ARCHITECTURE.md; keep the two in step.

void Runtime::frame(double unscaledDelta) {
    // Read once at the start: if measuring is switched on in the middle of a frame, that partial
    // frame is neither counted nor timed as a whole.
    PhaseTimes* const measuring = phaseTimes_.get(); // Whole frames only.
    const double start = measuring ? secondsNow() : 0;
    beginFrame(unscaledDelta); // (1) input, clicks, callbacks; (2) the frame's scaled time
    // Serves components enabled since the last frame's second call, including those of a scene
    // switched in at that frame's end.
    runStarts();               // (3) pending creations ran when their objects did; starts
    physicsSteps();            // (4)
    // Components that the physics hooks brought to life start here, so they join this frame's
    // onUpdate. Those enabled later in the frame wait for the next one.
    runStarts();
    perFrameSteps();       // (5)
    dueRoutinesAndCalls(); // (6)
    animation();           // (7)
    afterFrameSteps();     // (8)
    interfacePass();       // (9)
    endOfFrame();          // (10)
    if (measuring) {
        ++measuring->frames;
        measuring->frameSeconds += secondsNow() - start;
    }
}

void Runtime::measurePhases() {
    // A second request keeps the sums gathered so far.
    if (!phaseTimes_) {
        phaseTimes_ = std::make_unique<PhaseTimes>();
    }
}

// Calls the services in the order of services_, measured or not. Only the bookkeeping differs
// between the two branches.
template <class Call> void Runtime::eachService(ServicePhase phase, Call call) {
    if (!phaseTimes_) [[likely]] {
        for (const auto& s : services_) {
            call(*s);
        }
        return;
    }
    std::vector<PhaseTimes::ServiceTimes>& times = phaseTimes_->services;
    // Entry i of times belongs to service i. The list grows to match services added since the last
    // call, which holds only as long as services are appended and not reordered.
    while (times.size() < services_.size()) {
        times.push_back({.name = serviceName(*services_[times.size()])});
    }
    // Index loop: the measured calls stay in step with their services.
    for (std::size_t i = 0; i < services_.size(); ++i) {
        const double start = secondsNow();
        call(*services_[i]);
        times[i].seconds[static_cast<std::size_t>(phase)] += secondsNow() - start;
    }
}

// Takes a member pointer rather than a reference to the sum, because the PhaseTimes object does
// not exist while measuring is off.
template <class Work> void Runtime::measured(double PhaseTimes::*spent, Work work) {
    if (!phaseTimes_) [[likely]] {
        work();
        return;
    }
    const double start = secondsNow();
    work();
    (*phaseTimes_).*spent += secondsNow() - start;
}

void Runtime::beginFrame(double unscaledDelta) {
    app_.reapOpeners();
    // The services go before the clock moves on, so a callback they make here still reads the
    // previous frame's game time.
    eachService(ServicePhase::BeginFrame, [](Service& s) { s.beginFrame(); });
    time_.beginFrame(unscaledDelta);
}

void Runtime::physicsSteps() {
    // Frame time is saved up and spent in whole fixed steps. If the step were 0.02 s, a frame of
    // 0.05 s would run two steps and leave 0.01 s for the next frame.
    physicsAccumulator_ += time_.delta_;
    int steps = 0;
    // The tolerance lets a sum that rounding left a hair short of a full step still count as one.
    while (physicsAccumulator_ + Time::kDueTolerance >= Time::kFixedStep) {
        if (++steps > kMaxPhysicsStepsPerFrame) {
            physicsAccumulator_ = 0; // Drop what a stall left over rather than spiral.
            break;
        }
        physicsAccumulator_ -= Time::kFixedStep;
        time_.inFixedStep_ = true;
        // Component hooks come before the services' step, so what a hook sets is in place when the
        // services advance. The inFixedStep_ flag covers both.
        timedStep(kFixedList, hookTimes_.fixedSteps, [](Component& c) { c.onFixedUpdate(); });
        eachService(ServicePhase::PhysicsStep, [](Service& s) { s.physicsStep(Time::kFixedStep); });
        time_.inFixedStep_ = false;
    }
    // A step taken on the tolerance leaves a tiny negative remainder, which is cleared here so
    // that it does not carry over.
    physicsAccumulator_ = std::max(0.0, physicsAccumulator_);
}

template <class Hook> void Runtime::step(StepList list, Hook hook) {
    // Index loop over the size at entry: hooks may attach components, which wait for their
    // start anyway. A base hook that finds itself unused marks the lists for pruning, so
    // nothing is read back after each call.
    const std::vector<Component*>& components = stepLists_[list];
    // Hooks that attach components can make the vector reallocate, so elements are fetched by
    // index on each turn and no iterator is kept.
    const std::size_t n = components.size();
    // The components lie scattered over the heap and the processor runs only a few calls
    // ahead, so fetch early the lines of the component kAhead places on: the one holding its
    // table pointer and the one holding its stage, which may be the next.
    constexpr std::size_t kAhead = 16;
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) {
            const Component* next = components[i + kAhead];
            // Prefetching is only a hint to the processor; leaving it out changes the speed and
            // not the result.
            __builtin_prefetch(next);
            __builtin_prefetch(&next->stage_);
        }
        Component* c = components[i];
        // Tested right before each hook, so a component that an earlier hook in the same pass
        // disabled or destroyed is skipped.
        if (canStep(*c)) [[likely]] {
            hook(*c);
        }
    }
}

template <class Hook> void Runtime::timedStep(StepList list, double& spent, Hook hook) {
    if (!stepLists_[list].empty()) {
        timed(spent, [&] { step(list, hook); });
    }
}

// Drops from each list the components whose class leaves that hook alone, and from all lists those
// about to be freed.
void Runtime::pruneStepLists() {
    for (std::size_t list = 0; list < stepLists_.size(); ++list) {
        // The list index picks the StepBits value: list 0 gives 1 (kFixedStep) and list 3 gives 8
        // (kGuiStep). The order of the StepList values must therefore follow that of StepBits.
        const std::uint8_t bit = static_cast<std::uint8_t>(1u << list);
        std::erase_if(stepLists_[list], [bit](const Component* c) {
            return (c->unusedSteps_ & bit) != 0 || c->stage_ == Component::Stage::Freeing;
        });
    }
    stepListsDirty_ = false;
}

void Runtime::perFrameSteps() {
    timedStep(kFrameList, hookTimes_.frameSteps, [](Component& c) { c.onUpdate(); });
}

void Runtime::dueRoutinesAndCalls() {
    if (routines_.empty() && delayedCalls_.size() == 0) {
        return;
    }
    timed(hookTimes_.routinesAndCalls, [this] {
        // Routines resume before the delayed calls, so a call that a routine requests with no
        // delay still runs in this frame.
        routines_.resumeDue(time_.gameTime_, time_.frame_);
        delayedCalls_.runDue(time_.gameTime_, [this](Component& c, const std::string& op) {
            // False means that the name is unknown or the operation takes arguments. The mistake
            // is logged and the remaining calls still run.
            if (!callOperation(c, op, {})) {
                log_.error("Delayed call of '" + op + "' on " + c.object().path() + ": " +
                           c.type().name + " has no such operation without arguments");
            }
        });
    });
}

void Runtime::animation() {
    eachService(ServicePhase::Animate, [this](Service& s) { s.animate(time_.delta_); });
}

void Runtime::afterFrameSteps() {
    timedStep(kLateList, hookTimes_.afterFrameSteps, [](Component& c) { c.onLateUpdate(); });
}

void Runtime::interfacePass() {
    // The interface hooks run between the services' begin and end calls, which open and close the
    // pass around them.
    eachService(ServicePhase::BeginInterface, [](Service& s) { s.beginInterfacePass(); });
    timedStep(kGuiList, hookTimes_.interfaceSteps, [](Component& c) { c.onGui(); });
    eachService(ServicePhase::EndInterface, [](Service& s) { s.endInterfacePass(); });
}

void Runtime::endOfFrame() {
    if (!routines_.empty()) {
        timed(hookTimes_.endOfFrameRoutines,
              [this] { routines_.resumeEndOfFrame(time_.gameTime_, time_.frame_); });
    }
    // Added to the run's totals before the next statement resets the frame's figures; the
    // end-of-frame routines above are already included.
    if (phaseTimes_) {
        phaseTimes_->hooks += hookTimes_;
    }
    // Readers of lastHookTimes_ thus see a whole frame's figures, while hookTimes_ starts the next
    // frame at zero.
    lastHookTimes_ = std::exchange(hookTimes_, HookTimes());
    measured(&PhaseTimes::destruction, [this] { destroyPending(); });
    // Tested after destroyPending(), which prunes the lists itself and clears the flag whenever it
    // has something to free.
    if (stepListsDirty_) {
        pruneStepLists();
    }
    // Comes after the destructions, so that settings written by destruction hooks are kept with
    // this frame.
    measured(&PhaseTimes::storeCommit, [this] { store_->commit(); });
    eachService(ServicePhase::EndFrame, [](Service& s) { s.endFrame(); });
    // Last, when no step pass is under way, because a switch destroys the old scene's objects.
    // Their hooks run after the commit above, so what they write waits for the next one.
    measured(&PhaseTimes::sceneSwitches, [this] { scenes_->endOfFrame(); });
}

bool Runtime::canStep(const Component& c) const {
    // One test of the three, not three branches: the step passes stay straight-line code.
    return (c.stage_ == Component::Stage::Started) & c.enabled_ & c.objectActive_;
}

// ---------------------------------------------------------------------------------------
// Lifecycle.

void Runtime::componentAttached(Component& component) {
    // Looked up by the object's actual class, not by Component. An unregistered class still gets a
    // description, so type() can always be followed after this.
    const TypeInfo* type = TypeRegistry::global().find(typeid(component));
    component.type_ = type ? type : &unregisteredType();
    component.objectActive_ = component.object_->activeInHierarchy_;
    components_.push_back(&component);
    // A new component joins each list, since nothing yet tells which hooks its class overrides.
    // The base hooks report themselves on their first call, and pruning then takes the component
    // out.
    for (auto& list : stepLists_) {
        list.push_back(&component);
    }
    SceneObject& o = component.object();
    // A component added to a live object gets its creation hook at once. On an object still being
    // built or inactive it waits for activateTree().
    if (o.built_ && o.activeInHierarchy_ && !o.destroyRequested_) {
        createComponent(component);
    }
}

void Runtime::activateTree(SceneObject& o) {
    // Only copies made by instantiate() carry a pending check. When it fails, the copy is already
    // marked for destruction and none of its hooks run.
    if (!o.pendingCheck_.empty() && !passesRequirements(o)) {
        return;
    }
    // Index loops: hooks may add components or children while we walk.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        // Tested again on each turn, because the hook just run may have deactivated or destroyed
        // the object.
        if (!o.activeInHierarchy_ || o.destroyRequested_) {
            return;
        }
        Component& c = *o.components_[i];
        if (c.isDestroyRequested()) {
            continue;
        }
        // The first activation goes through the creation hook, which leads on to the activation
        // hook; later ones run the activation hook alone.
        if (!c.wasCreated()) {
            createComponent(c);
        } else if (c.enabled_) {
            enableComponent(c);
        }
    }
    for (std::size_t i = 0; i < o.children_.size(); ++i) {
        SceneObject& child = *o.children_[i];
        if (child.activeInHierarchy_ && !child.destroyRequested_) {
            activateTree(child);
        }
    }
}

void Runtime::deactivateTree(SceneObject& o) {
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.wasCreated() && !c.isDestroyRequested()) {
            // Stops the routines of disabled components as well, and does so before onDisable(),
            // so a routine started by that hook is not ended here. Delayed calls are left pending.
            routines_.stopAll(c);
            if (c.enabled_) {
                disableComponent(c);
            }
        }
    }
    for (std::size_t i = 0; i < o.children_.size(); ++i) {
        SceneObject& child = *o.children_[i];
        // A child that is switched off itself was inactive before its parent was, so it and its
        // subtree get no second deactivation.
        if (child.activeSelf_ && !child.destroyRequested_) {
            deactivateTree(child);
        }
    }
}

void Runtime::createComponent(Component& c) {
    c.advanceTo(Component::Stage::Created);
    // Numbered before the hook runs, so wasCreated() already holds inside onCreate(). Orders count
    // from the runtime's counter, and 0 stays reserved for "not created".
    c.creationOrder_ = nextCreationOrder_++;
    c.onCreate();
    // onCreate() may have disabled the component, deactivated its object or destroyed either, so
    // all three are tested afresh.
    if (c.enabled_ && !c.isDestroyRequested() && c.object_->activeInHierarchy_) {
        enableComponent(c);
    }
}

void Runtime::enableComponent(Component& c) {
    c.onEnable();
    // The flag keeps a component from being queued twice: enabled, disabled and enabled again
    // before its start, it still has one entry. A component that has started is not queued again.
    if (c.stage_ == Component::Stage::Created && !c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.push_back(&c);
    }
}

void Runtime::disableComponent(Component& c) {
    c.onDisable();
}

void Runtime::runStarts() {
    // Starts may create objects whose components queue their own starts; those run too.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        if (!c) {
            continue;
        }
        // Cleared before the test, so a component that is disabled right now loses its place but
        // can queue again when it is next enabled.
        c->startQueued_ = false;
        if (c->stage_ == Component::Stage::Created && c->enabled_ &&
            c->object_->activeInHierarchy_) {
            // The stage moves before the hook, so hasStarted() is true inside onStart() and the
            // hook cannot run a second time.
            c->advanceTo(Component::Stage::Started);
            c->onStart();
        }
    }
    startQueue_.clear();
}

void Runtime::destroy(SceneObject& object) {
    if (object.destroyRequested_) {
        return;
    }
    // Marking takes effect at once: the whole tree leaves the Started stage and stops stepping,
    // though its memory stays valid until destroyPending(). A later request for a marked child
    // returns above, so one entry serves the tree.
    markDestroyed(object);
    destroyObjects_.emplace_back(object);
}

void Runtime::markDestroyed(SceneObject& o) {
    o.destroyRequested_ = true;
    for (const auto& c : o.components_) {
        c->advanceTo(Component::Stage::DestroyRequested);
    }
    for (const auto& child : o.children_) {
        markDestroyed(*child);
    }
}

void Runtime::destroy(Component& component) {
    if (component.isDestroyRequested()) {
        return;
    }
    component.advanceTo(Component::Stage::DestroyRequested);
    destroyComponents_.emplace_back(component);
}

// Moves the whole tree, whichever of its objects was passed, because a scene owns only roots.
// Asking again for a tree already moved does nothing.
void Runtime::keepAcrossLoads(SceneObject& object) {
    SceneObject* root = &object;
    while (root->parent_) {
        root = root->parent_;
    }
    if (root->scene_ == survivors_.get()) {
        return;
    }
    // Ownership is held only by this local until the push below; the object would be freed if it
    // were dropped in between.
    std::unique_ptr<SceneObject> owned = root->detachFromOwner();
    root->scene_ = survivors_.get();
    survivors_->roots_.push_back(std::move(owned));
}

void Runtime::destroyPending() {
    // Destruction hooks may destroy more; keep going until nothing is left to destroy.
    std::vector<SceneObject*> objects;
    std::vector<Component*> loose;
    // All destruction hooks run before anything is freed, so a hook may still reach other objects
    // that are being destroyed in the same pass.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        // The requests are moved out so that hooks can add new ones without disturbing the loops;
        // the clear() calls below make the moved-from lists empty for certain.
        auto objectRequests = std::move(destroyObjects_);
        auto componentRequests = std::move(destroyComponents_);
        destroyObjects_.clear();
        destroyComponents_.clear();
        for (const Ref<SceneObject>& r : objectRequests) {
            if (SceneObject* o = r.get()) {
                runDestroyHooks(*o);
                objects.push_back(o);
            }
        }
        for (const Ref<Component>& r : componentRequests) {
            // A component whose object went first has already had its hook and is left to that
            // object.
            if (Component* c = r.get(); c && c->stage_ < Component::Stage::DestroyHookRan) {
                runDestroyHook(*c);
                loose.push_back(c);
            }
        }
    }
    if (objects.empty() && loose.empty()) {
        return;
    }
    // Everything to be freed is marked first, so that one sweep over each list of plain pointers
    // removes all of it.
    for (Component* c : loose) {
        c->advanceTo(Component::Stage::Freeing);
    }
    for (SceneObject* o : objects) {
        markFreeing(*o);
    }
    const auto freeing = [](const Component* c) { return c->stage_ == Component::Stage::Freeing; };
    std::erase_if(components_, freeing);
    std::erase_if(startQueue_, freeing);
    pruneStepLists();
    for (Component* c : loose) {
        // If the object goes too, it frees the component itself. This happens when a component's
        // destruction hook destroys its own object: both then stand in these lists.
        if (!c->object_->destroyRequested_) {
            auto& list = c->object_->components_;
            std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
    }
    for (SceneObject* o : objects) {
        // A parent destroyed in the same frame frees this one with it.
        bool ancestorGoes = false;
        // markFreeing() sets freeing_ on whole subtrees, so one marked object further up means
        // that this one is already covered.
        for (SceneObject* p = o->parent_; p; p = p->parent_) {
            ancestorGoes = ancestorGoes || p->freeing_;
        }
        if (!ancestorGoes) {
            std::unique_ptr<SceneObject> owned = o->detachFromOwner();
            owned.reset();
        }
    }
}

void Runtime::runDestroyHooks(SceneObject& o) {
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        // A child destroyed on its own before its parent is reached twice, and this test keeps its
        // hooks from running again.
        if (c.stage_ < Component::Stage::DestroyHookRan) {
            runDestroyHook(c);
        }
    }
    for (std::size_t i = 0; i < o.children_.size(); ++i) {
        runDestroyHooks(*o.children_[i]);
    }
}

void Runtime::runDestroyHook(Component& c) {
    // The stage moves before the hook so that it runs once even if the hook asks for more
    // destruction. Routines end first, and a component that was never created gets no hook.
    c.advanceTo(Component::Stage::DestroyHookRan);
    routines_.stopAll(c);
    if (c.wasCreated()) {
        c.onDestroy();
    }
}

void Runtime::markFreeing(SceneObject& o) {
    o.freeing_ = true;
    for (const auto& c : o.components_) {
        c->advanceTo(Component::Stage::Freeing); // Its routines ended with its destruction hook.
    }
    for (const auto& child : o.children_) {
        markFreeing(*child);
    }
}

// ---------------------------------------------------------------------------------------
// Objects.

SceneObject& Runtime::createObject(std::string name, SceneObject* parent) {
    auto owned = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& o = *owned;
    // A bare object has nothing to assemble, so components attached to it from now on are created
    // at once if it is active.
    o.built_ = true;
    if (parent) {
        o.parent_ = parent;
        parent->children_.push_back(std::move(owned));
    } else {
        // Only roots are given a scene here; a child is linked through its parent instead.
        o.scene_ = active_.get();
        active_->roots_.push_back(std::move(owned));
    }
    // Done after linking, because whether the object is active depends on its parents.
    o.refreshActiveInHierarchy();
    return o;
}

SceneObject& Runtime::instantiate(const Template& source, Vector3 position, Quaternion rotation,
                                  SceneObject* parent) {
    const std::vector<ObjectSpec> specs{source.spec()};
    // One specification gives one top object, hence front(). The requirement check is turned off
    // here and left to the first activation; a LoadError from the building itself reaches the
    // caller.
    SceneObject& o = *build(specs, *active_, parent, source.path(), false).front();
    // Placed before activation, so creation hooks already see the final position and rotation.
    o.transform_.setPositionAndRotation(position, rotation);
    o.pendingCheck_ = source.path(); // Checked at its first activation (see activateTree).
    // An inactive copy waits, and so does its check. A copy that fails the check is still
    // returned, marked for destruction and valid until the pending destructions run.
    if (o.activeInHierarchy_) {
        activateTree(o);
    }
    return o;
}

std::vector<SceneObject*> Runtime::build(const std::vector<ObjectSpec>& specs, Scene& scene,
                                         SceneObject* parent, const std::string& file,
                                         bool runChecks) {
    std::vector<SceneObject*> top;
    try {
        // Filled through a reference rather than returned, so that top still names what was built
        // when an exception cuts the work short.
        SceneBuilder::build(*this, specs, scene, parent, file, runChecks, top);
    } catch (const LoadError&) {
        for (SceneObject* o : top) {
            destroy(*o); // Nothing of it was created, so no hook runs.
        }
        destroyPending();
        throw;
    }
    return top;
}

bool Runtime::passesRequirements(SceneObject& copy) {
    // Taken off the object before checking, so the check runs once; the clear() is needed because
    // a moved-from string has no guaranteed content.
    const std::string file = std::move(copy.pendingCheck_);
    copy.pendingCheck_.clear();
    try {
        SceneBuilder::checkRequirements(copy, file);
        return true;
    } catch (const LoadError& e) {
        // Logged rather than thrown, so one bad copy does not interrupt the hook or pass that
        // activated it.
        log_.error(e.what());
        copy.refused_ = true;
        destroy(copy);
        return false;
    }
}

void Runtime::switchScene(std::unique_ptr<Scene> scene, const std::vector<ObjectSpec>& specs) {
    // The new objects are built and checked before the old scene goes, so a scene that fails
    // leaves the current one running. They wait outside the scene while the old objects'
    // destruction hooks run, which therefore see the new scene as empty, as before.
    const std::string file = specs.empty() ? scene->name() : specs.front().file;
    // If this throws, active_ has not been touched yet. The plain pointers in roots stay valid
    // afterwards, since moving the owners does not move the objects.
    const std::vector<SceneObject*> roots = build(specs, *scene, nullptr, file, true);
    std::vector<std::unique_ptr<SceneObject>> built = std::move(scene->roots_);
    scene->roots_.clear();
    std::unique_ptr<Scene> old = std::move(active_);
    active_ = std::move(scene);
    for (const auto& root : old->roots_) {
        destroy(*root);
    }
    // Must come before old is released, so that the hooks run while the old scene still exists.
    // Objects they create without a parent land in the new scene, ahead of its own roots.
    destroyPending();
    old.reset();
    for (auto& root : built) {
        active_->roots_.push_back(std::move(root));
    }
    // Activation starts only once all roots are in place, so a creation hook can already look up
    // any active object of the new scene.
    for (SceneObject* root : roots) {
        if (root->activeInHierarchy_) {
            activateTree(*root);
        }
    }
    // Sent after the creation and activation hooks; the start hooks wait for the next runStarts().
    eachService(ServicePhase::SceneLoaded, [this](Service& s) { s.sceneLoaded(*active_); });
}

SceneObject* Runtime::find(std::string_view nameOrPath) const {
    // A slash selects the path form: "Ship/Cabin/Door" looks for roots named "Ship" and then for
    // "Cabin/Door" below each. Roots sharing a name are tried in turn until one leads to an active
    // object.
    if (nameOrPath.find('/') != std::string_view::npos) {
        const std::string_view rootName = nameOrPath.substr(0, nameOrPath.find('/'));
        const std::string_view rest = nameOrPath.substr(nameOrPath.find('/') + 1);
        for (const Scene* s : {active_.get(), survivors_.get()}) {
            for (const auto& root : s->roots_) {
                if (root->name_ == rootName) {
                    SceneObject* o = root->findPath(rest);
                    if (o && o->activeInHierarchy_) {
                        return o;
                    }
                }
            }
        }
        return nullptr;
    }
    SceneObject* found = nullptr;
    visitObjects(false, [&](SceneObject& o) {
        if (o.name_ == nameOrPath) {
            found = &o;
        }
        // Returning false ends the visit, so the first match wins when several objects share the
        // name.
        return found == nullptr;
    });
    return found;
}

SceneObject* Runtime::findWithTag(std::string_view tag) const {
    SceneObject* found = nullptr;
    visitObjects(false, [&](SceneObject& o) {
        // An object marked for destruction exists until the pending destructions run, so tag
        // searches leave it out explicitly.
        if (o.tag_ == tag && !o.destroyRequested_) {
            found = &o;
        }
        return found == nullptr;
    });
    return found;
}

std::vector<SceneObject*> Runtime::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> found;
    visitObjects(false, [&](SceneObject& o) {
        if (o.tag_ == tag && !o.destroyRequested_) {
            found.push_back(&o);
        }
        return true;
    });
    return found;
}

// ---------------------------------------------------------------------------------------
// Calls on behalf of services and tools.

void Runtime::deliverTriggerEnter(Component& component, Collider& other) {
    // The event is dropped, not kept for later, when the component has not started, is disabled or
    // inactive, or is about to be destroyed.
    if (canStep(component)) {
        component.onTriggerEnter(other);
    }
}

void Runtime::deliverTriggerExit(Component& component, Collider& other) {
    if (canStep(component)) {
        component.onTriggerExit(other);
    }
}

void Runtime::deliverInverseKinematics(Component& component, int layer) {
    if (canStep(component)) {
        component.onInverseKinematics(layer);
    }
}

bool Runtime::callOperation(Component& component, std::string_view operation,
                            std::span<const Value> args) {
    const OperationInfo* op = component.type().operation(operation);
    // The argument count must match exactly. False tells the caller that nothing was called; a
    // result of the operation itself is discarded.
    if (!op || op->params.size() != args.size()) {
        return false;
    }
    op->call(component.type().instanceOf(component), args);
    return true;
}

Value Runtime::callOperationWithResult(Component& component, std::string_view operation,
                                       std::span<const Value> args) {
    const OperationInfo* op = component.type().operation(operation);
    // Throws where callOperation() returns false, because the return value here belongs to the
    // operation.
    if (!op) {
        throw RegistryError(component.type().name + " has no operation \"" +
                            std::string(operation) + "\"");
    }
    return op->call(component.type().instanceOf(component), args);
}

void Runtime::requestDelayedCall(Component& component, std::string operation, double seconds) {
    // At game time 10, a delay of 2.5 falls due at 12.5. A delay of 0 requested in onUpdate() runs
    // later in the same frame, but one requested in onLateUpdate() runs in the next.
    delayedCalls_.request(component, std::move(operation), time_.gameTime_ + seconds);
}

RoutineId Runtime::startRoutine(Component& component, std::string name, Routine routine) {
    if (component.isDestroyRequested()) {
        // Scheduler ids start at 1, so 0 names no routine. The body has already run to its first
        // wait by now; only the rest is given up.
        return 0;
    }
    return routines_.adopt(component, std::move(name), std::move(routine), time_.gameTime_,
                           time_.frame_);
}

void Runtime::notifyTransformChanged(SceneObject& object) {
    // Observers are called directly from this loop, so transformChanged() must not add or remove
    // observers: that would invalidate the iteration.
    for (TransformObserver* o : observers_) {
        o->transformChanged(object);
    }
}

} // namespace canopy

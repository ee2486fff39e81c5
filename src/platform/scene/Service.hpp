#pragma once
// An engine service that the frame loop drives at fixed points (physics, animation,
// interface, input, audio, advertising). Services are added to a runtime once, in the order
// they should run within each phase, and found by type.

namespace canopy {

class Runtime;
class Scene;
class SceneObject;

class Service {
public:
    virtual ~Service() = default;

    /// Phase 1: sample input, deliver queued clicks and callbacks.
    virtual void beginFrame() {}
    /// Phase 4, once per physics step, after the components' physics hooks.
    virtual void physicsStep(double /*step*/) {}
    /// Phase 7, with the frame's scaled time.
    virtual void animate(double /*deltaTime*/) {}
    /// Phase 9, around the components' interface hooks.
    virtual void beginInterfacePass() {}
    virtual void endInterfacePass() {}
    /// Phase 10, after destructions and the store commit.
    virtual void endFrame() {}
    /// After a scene's objects have been built and their creation hooks have run.
    virtual void sceneLoaded(Scene& /*scene*/) {}

protected:
    Service() = default;
};

/// Told at once when an object's transform is set, so physics can move bodies with it.
class TransformObserver {
public:
    virtual ~TransformObserver() = default;
    virtual void transformChanged(SceneObject& object) = 0;
};

} // namespace canopy

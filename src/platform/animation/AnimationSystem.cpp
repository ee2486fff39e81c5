/*
 * Steps the scene's running animators and turns the clip events they pass into calls on
 * components. Those calls run game code that may hide or destroy an animator, so the code walks
 * lists of handles and checks again after each round of calls. The order within an animator
 * matters: root motion reads the state chosen by the advance, and posing waits until the IK hooks
 * have set their goals.
 */
#include "platform/animation/AnimationSystem.hpp"

#include "platform/animation/Animator.hpp"
#include "platform/animation/CharacterPose.hpp"
#include "platform/data/AssetLibrary.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/scene/RuntimeInternals.hpp"

namespace canopy {

namespace {

bool runs(const Animator& animator) {
    return animator.wasCreated() && animator.isActiveAndEnabled();
}

/// Handles on the object's components now, so hooks that add or remove components cannot
/// disturb the walk.
std::vector<Ref<Component>> componentsOf(const SceneObject& object) {
    std::vector<Ref<Component>> out;
    out.reserve(object.components().size());
    for (const auto& c : object.components()) {
        out.emplace_back(c.get());
    }
    return out;
}

} // namespace

void AnimationSystem::animate(double deltaTime) {
    std::vector<Ref<Animator>> animators;
    // The handles are gathered before any animator runs, because an event's operation could change
    // the live list during the walk.
    for (Component* c : RuntimeInternals(runtime_).liveComponents()) {
        if (auto* a = dynamic_cast<Animator*>(c); a && runs(*a)) {
            animators.emplace_back(a);
        }
    }
    for (const Ref<Animator>& a : animators) {
        // An earlier animator's events may have hidden or destroyed this one.
        if (a && runs(*a)) {
            animateOne(*a, deltaTime);
        }
    }
}

void AnimationSystem::animateOne(Animator& animator, double deltaTime) {
    // The reference parameter can dangle once an operation destroys the animator, so this handle
    // is tested before the reference is used again.
    const Ref<Animator> alive(animator);
    std::vector<std::string> events;
    animator.advance(deltaTime, events);
    for (const std::string& operation : events) {
        if (!alive || !runs(animator)) {
            // Leaving here drops the remaining events and also skips root motion, IK and the pose
            // for this frame.
            return;
        }
        raiseEvent(animator, operation);
    }
    if (!alive || !runs(animator)) {
        return;
    }
    if (animator.applyRootMotion()) {
        const Vector3 velocity = animator.rootMotionVelocity();
        if (velocity != Vector3::zero()) {
            animator.transform().translate(velocity * static_cast<float>(deltaTime));
        }
    }
    animator.beginIKPass();
    for (const Ref<Component>& c : componentsOf(animator.object())) {
        if (c && !c->isDestroyRequested()) {
            RuntimeInternals(runtime_).deliverInverseKinematics(*c, 0);
        }
    }
    if (alive && runs(animator) && runtime_.assets().readsDrawingData()) {
        pose(animator);
    }
}

void AnimationSystem::pose(Animator& animator) {
    // The flag is set even when nothing is found, so an animator without a skinned model is
    // searched once per enabling, not on each frame.
    if (!animator.poseSought_) {
        animator.poseSought_ = true;
        animator.pose_ = CharacterPose::find(animator);
    }
    if (animator.pose_) {
        animator.pose_->update(animator);
    }
}

void AnimationSystem::raiseEvent(Animator& animator, const std::string& operation) {
    bool received = false;
    for (const Ref<Component>& c : componentsOf(animator.object())) {
        if (c && !c->isDestroyRequested()) {
            // The call stands left of the `||`, so later components are still called after one has
            // received the event.
            received = RuntimeInternals(runtime_).callOperation(*c, operation) || received;
        }
    }
    if (!received) {
        runtime_.log().error("Animation event '" + operation + "' on " + animator.object().path() +
                             " has no receiver");
    }
}

} // namespace canopy

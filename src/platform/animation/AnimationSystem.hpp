#pragma once
// The animation service. In the frame's animation phase it runs every enabled Animator on
// an active object, in the runtime's dispatch order: transitions and clip time, then the
// events the clip passed (each calls the operation of that name on every component of the
// animator's object that has one), root motion while it is on, then the IK pass
// (onInverseKinematics(0) on each component of the object), and last, where the runtime
// draws, the pose of the character's skinned model (CharacterPose). Depends on the runtime.
//
// Add it to the runtime before any service whose beginFrame can set triggers (input,
// widgets): its beginFrame opens the frame that `expect fired` looks at.

#include "platform/scene/Service.hpp"

#include <cstdint>
#include <string>

namespace canopy {

class Animator;
class Runtime;

class AnimationSystem : public Service {
public:
    explicit AnimationSystem(Runtime& runtime) : runtime_(runtime) {}

    void beginFrame() override { ++frameStamp_; }
    void animate(double deltaTime) override;

    /// Counts frames from this service's beginFrame; animators stamp their triggers with it.
    std::uint64_t frameStamp() const { return frameStamp_; }

private:
    void animateOne(Animator& animator, double deltaTime);
    void raiseEvent(Animator& animator, const std::string& operation);
    void pose(Animator& animator);

    Runtime& runtime_;
    std::uint64_t frameStamp_ = 0;
};

} // namespace canopy

#pragma once
// What an Animator draws: the skinned model under its object (the first Renderer of a model
// with a skin, on the object or below it), posed each frame from the clips its controller's
// states name, blended over each transition, the hands bent towards the goals of the IK pass
// and the head turned towards what the animator looks at; the skinning matrices are handed to that
// Renderer, and every Renderer below the object that names a `bone` is drawn on that joint. Made by
// the AnimationSystem only where the runtime reads models for drawing, so a headless run samples
// nothing. Depends on the animator, the renderer and the skeleton's pose.

#include "platform/animation/SkeletonPose.hpp"
#include "platform/core/Ref.hpp"
#include "platform/render/Model.hpp"

#include <array>
#include <memory>
#include <vector>

namespace canopy {

class Animator;
class AnimatorController;
class Renderer;
class SceneObject;

class CharacterPose {
public:
    /// The pose of the animator's skinned model; null when it has none to draw.
    static std::unique_ptr<CharacterPose> find(const Animator& animator);

    /// Poses the model for the animator's state and goals, and hands the pose on.
    void update(const Animator& animator);

    const SkeletonPose& skeleton() const { return pose_; }
    /// The clip each state of the controller plays; null where the model has none.
    const std::vector<const ModelClip*>& stateClips() const { return clips_; }

private:
    CharacterPose(Renderer& renderer, const ModelData& model);
    void bindClips(const AnimatorController* controller);
    void findAttachments(const SceneObject& root);
    void applyStates(const Animator& animator);
    void applyGoals(const Animator& animator);
    void placeAttachments();
    Vector3 toModel(Vector3 world) const;

    Ref<Renderer> renderer_;
    AssetRef<Model> model_; // Keeps the skin and clips alive.
    SkeletonPose pose_;
    const AnimatorController* boundController_ = nullptr;
    std::vector<const ModelClip*> clips_;
    std::array<LimbChain, 2> arms_; // Left, right.
    int head_ = -1;
    struct Attachment {
        Ref<Renderer> renderer;
        int joint = -1;
    };
    std::vector<Attachment> attachments_;
    std::vector<float> palette_;
};

} // namespace canopy

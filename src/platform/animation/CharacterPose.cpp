/*
 * Poses a character's skinned model from the state of its Animator and hands the result to the
 * renderers. find picks the model's renderer and collects the renderers attached to its joints;
 * update then runs each frame. The order within update matters: clips write joint-local
 * transforms, solve turns them into model space, the hand and head goals correct that solved pose,
 * and only then are the palette and the attachments taken from it. clips_ runs parallel to the
 * bound controller's states, so one state index serves both.
 */
#include "platform/animation/CharacterPose.hpp"

#include "platform/animation/Animator.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/scene/SceneObject.hpp"

#include <cmath>

namespace canopy {

namespace {

/// How far the head turns from the clip's pose towards what it looks at.
constexpr float kHeadTurn = 60;

// A renderer that names a bone is itself drawn on a joint, so it is passed over here even when its
// model has a skin.
const ModelData* skinnedModel(const Renderer& renderer) {
    const ModelData* data = renderer.model() ? renderer.model()->data() : nullptr;
    return data && !data->skins.empty() && renderer.bone().empty() ? data : nullptr;
}

/// Where in its clip a state that has played `time` seconds is: looping states wrap, the
/// others hold their last pose; the clip is stretched over the state's length.
float clipTime(const AnimatorStateSpec& state, double time, const ModelClip& clip) {
    // A looping state of length 0.8 that has played 2.0 seconds is 0.4 into its cycle, half way,
    // so a clip of 1.2 seconds is read at 0.6. Without looping the share stops at 1, the clip's
    // end.
    const double along = state.loop ? std::fmod(time, state.length) / state.length
                                    : std::min(time / state.length, 1.0);
    return static_cast<float>(along * clip.duration);
}

} // namespace

std::unique_ptr<CharacterPose> CharacterPose::find(const Animator& animator) {
    for (Renderer* r : animator.object().getComponentsInChildren<Renderer>()) {
        if (const ModelData* data = skinnedModel(*r)) {
            std::unique_ptr<CharacterPose> pose(new CharacterPose(*r, *data));
            pose->findAttachments(animator.object());
            return pose;
        }
    }
    return nullptr;
}

CharacterPose::CharacterPose(Renderer& renderer, const ModelData& model)
    : renderer_(&renderer), model_(renderer.model()), pose_(model) {
    arms_ = {pose_.findChain("UpperArm.L", "LowerArm.L", "Hand.L"),
             pose_.findChain("UpperArm.R", "LowerArm.R", "Hand.R")};
    head_ = pose_.findJoint("Head");
}

void CharacterPose::findAttachments(const SceneObject& root) {
    for (Renderer* r : root.getComponentsInChildren<Renderer>(true)) {
        // A bone name the skeleton doesn't have gives no attachment, and this class then leaves
        // that renderer's pose alone.
        const int joint = r->bone().empty() ? -1 : pose_.findJoint(r->bone());
        if (joint >= 0) {
            attachments_.push_back({.renderer = Ref<Renderer>(r), .joint = joint});
        }
    }
}

// Looks the clips up by name once per controller instead of each frame. A state whose clip is not
// found still gets its null entry, since skipping it would shift the clips of all later states.
void CharacterPose::bindClips(const AnimatorController* controller) {
    boundController_ = controller;
    clips_.clear();
    if (!controller) {
        return;
    }
    for (const AnimatorStateSpec& s : controller->states()) {
        clips_.push_back(model_->data()->findClip(s.clip));
    }
}

void CharacterPose::update(const Animator& animator) {
    if (!renderer_) {
        return;
    }
    if (animator.controller().get() != boundController_) {
        bindClips(animator.controller().get());
    }
    // Back to the rest pose first: joints that no clip moves would otherwise keep last frame's
    // blend and goal turns.
    pose_.reset();
    applyStates(animator);
    pose_.solve();
    applyGoals(animator);
    pose_.writePalette(palette_);
    renderer_->setJointMatrices(palette_);
    placeAttachments();
}

void CharacterPose::applyStates(const Animator& animator) {
    const int playing = animator.currentStateIndex();
    // Returning here leaves the rest pose set by reset.
    if (playing < 0 || !boundController_) {
        return;
    }
    const auto apply = [&](int state, double time, float weight) {
        const ModelClip* clip = clips_[static_cast<std::size_t>(state)];
        if (clip) {
            const AnimatorStateSpec& spec =
                boundController_->states()[static_cast<std::size_t>(state)];
            pose_.apply(*clip, clipTime(spec, time, *clip), weight);
        }
    };
    const AnimatorBlend& blend = animator.blend();
    const float weight = blend.weight();
    // During a transition the old state goes in at full weight and the new one is mixed over it:
    // at weight 0.25 the pose is three quarters old and one quarter new. Swapping the two calls
    // would let the old state overwrite the new one.
    if (weight < 1) {
        apply(blend.from, blend.fromTime, 1);
    }
    apply(playing, animator.stateTime(), weight);
}

void CharacterPose::applyGoals(const Animator& animator) {
    const IKGoal goals[2] = {IKGoal::LeftHand, IKGoal::RightHand};
    for (std::size_t side = 0; side < 2; ++side) {
        const float weight = animator.getIKPositionWeight(goals[side]);
        if (weight > 0) {
            pose_.reach(arms_[side], toModel(animator.getIKPosition(goals[side])), weight);
        }
    }
    // Comes after the hands; reach has solved the skeleton again by now, so look starts from
    // up-to-date joints.
    if (animator.lookAtWeight() > 0) {
        pose_.look(head_, toModel(animator.lookAtPosition()), animator.lookAtWeight(), kHeadTurn);
    }
}

// The inverse of the mapping in placeAttachments, undone in reverse order: position, rotation,
// then scale. For an unturned object at x = 10 with scale 2, world x = 12 becomes 1 in the model,
// and placeAttachments takes 1 back to 12. A change to one must be made in the other.
Vector3 CharacterPose::toModel(Vector3 world) const {
    const Transform& t = renderer_->object().transform();
    const Vector3 s = scale(t.lossyScale(), renderer_->size());
    const Vector3 v = t.rotation().inverse() * (world - t.position());
    return {v.x / s.x, v.y / s.y, v.z / s.z};
}

void CharacterPose::placeAttachments() {
    const Transform& t = renderer_->object().transform();
    const Vector3 s = scale(t.lossyScale(), renderer_->size());
    for (const Attachment& a : attachments_) {
        // An attached renderer may be gone since find collected it, so each reference is tested
        // before use.
        if (a.renderer) {
            const JointTransform& joint = pose_.global(a.joint);
            a.renderer->setDrawnPose(
                DrawnPose{.position = t.position() + t.rotation() * scale(s, joint.translation),
                          .rotation = t.rotation() * joint.rotation});
        }
    }
}

} // namespace canopy

#pragma once
// The pose of a character's skeleton, worked out on the CPU for the renderer: each joint's
// turn and place from its clips, blended, the arms bent towards the hands' goals (two-bone
// inverse kinematics), and the skinning matrices the vertex shader takes. Depends on a
// model's skin and clips (ModelData) and the math only.
//
//   SkeletonPose pose(model);            // model.skins[0], its rest pose
//   pose.reset();
//   pose.apply(*walk, 0.3f, 1.0f);       // the walk at 0.3 s
//   pose.apply(*run, 0.1f, 0.4f);        // 40 % of the way to the run
//   pose.solve();                        // the joints in the model's space
//   pose.reach(arm, goal, 1.0f);         // the hand on the goal
//   pose.writePalette(matrices);         // 16 floats per joint

#include "platform/math/Quaternion.hpp"
#include "platform/math/Vector3.hpp"
#include "platform/render/ModelData.hpp"

#include <vector>

namespace canopy {

struct JointTransform {
    Vector3 translation;
    Quaternion rotation;
};

/// The three joints of a limb that inverse kinematics bends: shoulder, elbow and hand.
struct LimbChain {
    int upper = -1, middle = -1, end = -1;

    bool valid() const { return upper >= 0 && middle >= 0 && end >= 0; }
};

class SkeletonPose {
public:
    /// The pose of the model's first skin; the model must have one and outlive the pose.
    explicit SkeletonPose(const ModelData& model);

    int jointCount() const { return static_cast<int>(rest_.size()); }
    /// The joint of that node name, or -1.
    int findJoint(const std::string& name) const;
    /// The chain from `upper` to its grandchild `end` by their names; invalid when any is
    /// missing or they do not hang from one another.
    LimbChain findChain(const std::string& upper, const std::string& middle,
                        const std::string& end) const;

    /// Every joint back at its rest.
    void reset();
    /// The clip at `time` seconds (clamped to its keys), `weight` of the way from the pose
    /// so far (1: the clip alone).
    void apply(const ModelClip& clip, float time, float weight);
    /// The joints' places and turns in the model's space from their own.
    void solve();
    /// Bends the chain so that its end reaches `goal` (model space), `weight` of the way;
    /// the goal is brought within the limb's reach. Call after solve(); solves again.
    void reach(const LimbChain& chain, Vector3 goal, float weight);
    /// Turns the joint so that its front (+z) looks towards `target` (model space), `weight`
    /// of the way and at most `maxDegrees` from where the clip left it. Solves again.
    void look(int joint, Vector3 target, float weight, float maxDegrees);

    /// A joint in the model's space, as the last solve left it.
    const JointTransform& global(int joint) const {
        return global_[static_cast<std::size_t>(joint)];
    }
    /// The skinning matrices, column-major, 16 floats per joint: from the model as made to
    /// the model as posed.
    void writePalette(std::vector<float>& out) const;

private:
    /// Turns a joint by `worldTurn` (in the model's space), `weight` of the way.
    void turnJoint(int joint, Quaternion worldTurn, float weight);

    const ModelData& model_;
    const ModelSkin& skin_;
    std::vector<JointTransform> rest_, local_, global_;
};

} // namespace canopy

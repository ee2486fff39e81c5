/*
 * Holds a skeleton's joints as local transforms, which clips and turns change, and as model-space
 * transforms, which solve derives from them. A frame starts with reset, layers clips with apply
 * and calls solve; reach and look read the solved pose, turn local joints and solve again
 * themselves. writePalette finally combines the solved pose with the inverse bind matrices for
 * skinning. After any direct change to local_, the model-space side is out of date until solve
 * runs.
 */
#include "platform/animation/SkeletonPose.hpp"

#include <algorithm>
#include <cmath>

namespace canopy {

namespace {

constexpr float kRadToDeg = 57.2957795f;

/// The normalised blend of two turns along the shorter way: cheap, and exact enough for the
/// small steps between a clip's keys and over a blend.
Quaternion nlerp(Quaternion a, Quaternion b, float t) {
    // q and -q are the same turn, but blending between opposite signs goes the long way round, so
    // one is flipped when the dot product is negative.
    if (dot(a, b) < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
    }
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t}
        .normalized();
}

/// The channel's key index before `time` and how far towards the next one it lies.
std::pair<std::size_t, float> keyAt(const std::vector<float>& times, float time) {
    // Times at or before the first key, or at or after the last, hold that key with no step
    // towards another, so the division below always has a key on each side.
    if (time <= times.front() || times.size() == 1) {
        return {0, 0.0f};
    }
    if (time >= times.back()) {
        return {times.size() - 1, 0.0f};
    }
    // upper_bound finds the first key after `time`, and the one before it starts the span. With
    // keys at 0, 0.5 and 1, time 0.6 gives key 1 and 0.2 of the way on.
    const auto next = std::upper_bound(times.begin(), times.end(), time);
    const auto i = static_cast<std::size_t>(next - times.begin()) - 1;
    return {i, (time - times[i]) / (times[i + 1] - times[i])};
}

Vector3 vectorAt(const std::vector<float>& v, std::size_t key) {
    return {v[key * 3], v[key * 3 + 1], v[key * 3 + 2]};
}

Quaternion turnAt(const std::vector<float>& v, std::size_t key) {
    return {v[key * 4], v[key * 4 + 1], v[key * 4 + 2], v[key * 4 + 3]};
}

float angleBetween(Vector3 a, Vector3 b) {
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos returns
    // NaN; the clamp prevents that.
    return std::acos(std::clamp(dot(a.normalized(), b.normalized()), -1.0f, 1.0f));
}

} // namespace

// The model must have at least one skin. Copying rest_ into global_ only gives it the right size,
// as solve overwrites every entry.
SkeletonPose::SkeletonPose(const ModelData& model) : model_(model), skin_(model.skins.front()) {
    for (const int node : skin_.joints) {
        const ModelNode& n = model.nodes[static_cast<std::size_t>(node)];
        rest_.push_back({.translation = n.translation, .rotation = n.rotation});
    }
    local_ = rest_;
    global_ = rest_;
    solve();
}

int SkeletonPose::findJoint(const std::string& name) const {
    return skin_.findJoint(name, model_.nodes);
}

LimbChain SkeletonPose::findChain(const std::string& upper, const std::string& middle,
                                  const std::string& end) const {
    const LimbChain chain{
        .upper = findJoint(upper), .middle = findJoint(middle), .end = findJoint(end)};
    const auto parent = [&](int joint) { return skin_.parents[static_cast<std::size_t>(joint)]; };
    // valid() comes first so that the parent lookups are not made with the index of a joint that
    // was not found. The joints must follow each other directly, because reach treats the limb as
    // two rigid bones.
    if (!chain.valid() || parent(chain.end) != chain.middle ||
        parent(chain.middle) != chain.upper) {
        return {};
    }
    return chain;
}

void SkeletonPose::reset() {
    local_ = rest_;
}

// Weight 1 or more replaces what is in local_; less mixes over it, so the order of calls counts.
// Joints without a channel in the clip keep what they have.
void SkeletonPose::apply(const ModelClip& clip, float time, float weight) {
    for (const ModelChannel& c : clip.channels) {
        const auto [key, along] = keyAt(c.times, time);
        // On the last key there is no next one; the index stays put and, as `along` is 0 there,
        // the blend returns that key.
        const std::size_t next = std::min(key + 1, c.times.size() - 1);
        JointTransform& joint = local_[static_cast<std::size_t>(c.joint)];
        if (c.path == ChannelPath::Rotation) {
            const Quaternion turn = nlerp(turnAt(c.values, key), turnAt(c.values, next), along);
            joint.rotation = weight >= 1 ? turn : nlerp(joint.rotation, turn, weight);
        } else {
            const Vector3 place = lerp(vectorAt(c.values, key), vectorAt(c.values, next), along);
            joint.translation = weight >= 1 ? place : lerp(joint.translation, place, weight);
        }
    }
}

// A single pass is enough only if parents come before their children in the skin's order, since
// each joint reads its parent's finished entry in global_.
void SkeletonPose::solve() {
    for (std::size_t j = 0; j < local_.size(); ++j) {
        const int parent = skin_.parents[j];
        if (parent < 0) {
            global_[j] = local_[j];
            continue;
        }
        const JointTransform& p = global_[static_cast<std::size_t>(parent)];
        global_[j] = {.translation = p.translation + p.rotation * local_[j].translation,
                      .rotation = p.rotation * local_[j].rotation};
    }
}

void SkeletonPose::reach(const LimbChain& chain, Vector3 goal, float weight) {
    if (!chain.valid() || weight <= 0) {
        return;
    }
    const Vector3 a = global(chain.upper).translation, b = global(chain.middle).translation;
    const Vector3 c = global(chain.end).translation;
    const float upperLength = distance(a, b), lowerLength = distance(b, c);
    // Kept just short of the full length so the limb never locks straight, and above 0 because the
    // law of cosines divides by it. Bones of 0.3 and 0.25 with a goal 1.0 away reach 0.549 towards
    // it.
    const float toGoal = std::clamp(distance(a, goal), 0.01f, (upperLength + lowerLength) * 0.999f);
    // The bend's axis: across the limb as it is, or, held straight, across it and backwards
    // (elbows and knees fold the way a figure's do).
    Vector3 axis = cross(c - a, b - a);
    if (axis.sqrMagnitude() < 1e-8f) {
        axis = cross(c - a, Vector3::back());
    }
    // A straight limb lying along the forward axis has no usable cross product with back() either,
    // so a fixed axis steps in.
    axis = axis.sqrMagnitude() < 1e-8f ? Vector3::right() : axis.normalized();
    const float upperNow = angleBetween(c - a, b - a), middleNow = angleBetween(a - b, c - b);
    const auto lawOfCosines = [](float x, float y, float opposite) {
        return std::acos(
            std::clamp((x * x + y * y - opposite * opposite) / (2 * x * y), -1.0f, 1.0f));
    };
    // The three lengths fix the triangle: bones of 0.3 each and a goal 0.3 away need 60 degrees at
    // both the upper and the middle joint. The turns below are the differences from the present
    // angles.
    const float upperWanted = lawOfCosines(upperLength, toGoal, lowerLength);
    const float middleWanted = lawOfCosines(upperLength, lowerLength, toGoal);
    const Quaternion bendUpper = Quaternion::angleAxis((upperWanted - upperNow) * kRadToDeg, axis);
    const Quaternion bendMiddle =
        Quaternion::angleAxis((middleWanted - middleNow) * kRadToDeg, axis);
    // The bends alone set the distance and leave the end joint in its old direction from the upper
    // joint; this turn then swings the whole limb onto the goal.
    const Vector3 aimAxis = cross(c - a, goal - a);
    const Quaternion aim =
        aimAxis.sqrMagnitude() < 1e-10f
            ? Quaternion::identity()
            : Quaternion::angleAxis(angleBetween(c - a, goal - a) * kRadToDeg, aimAxis);
    // Both turns are worked out from the pose before either is applied, so solve must wait until
    // after the second. The middle joint is then carried along by the upper one's turn.
    turnJoint(chain.upper, aim * bendUpper, weight);
    turnJoint(chain.middle, bendMiddle, weight);
    solve();
}

void SkeletonPose::look(int joint, Vector3 target, float weight, float maxDegrees) {
    if (joint < 0 || weight <= 0) {
        return;
    }
    const JointTransform& g = global(joint);
    const Vector3 front = g.rotation * Vector3::forward();
    const Vector3 towards = target - g.translation;
    const Vector3 axis = cross(front, towards);
    // A target straight ahead or exactly behind gives no axis to turn about, so the joint stays as
    // it is.
    if (axis.sqrMagnitude() < 1e-10f) {
        return;
    }
    // The cap applies before the weight: a target 90 degrees aside with a limit of 60 and weight
    // 0.5 turns the joint by 30.
    const float degrees = std::min(angleBetween(front, towards) * kRadToDeg, maxDegrees);
    turnJoint(joint, Quaternion::angleAxis(degrees, axis), weight);
    solve();
}

void SkeletonPose::turnJoint(int joint, Quaternion worldTurn, float weight) {
    // The turn is made in the model's space, then carried into the joint's own.
    JointTransform& l = local_[static_cast<std::size_t>(joint)];
    const Quaternion g = global(joint).rotation;
    // With g = parent * l, the new model-space rotation becomes parent * l * g⁻¹ * worldTurn * g,
    // which is worldTurn * g: the joint turned in model space. This needs global_ to match local_
    // on entry.
    const Quaternion turned = l.rotation * (g.inverse() * worldTurn * g);
    l.rotation = nlerp(l.rotation, turned.normalized(), weight);
}

void SkeletonPose::writePalette(std::vector<float>& out) const {
    out.resize(global_.size() * 16);
    for (std::size_t j = 0; j < global_.size(); ++j) {
        const JointTransform& g = global_[j];
        const Vector3 columns[3] = {g.rotation * Vector3::right(), g.rotation * Vector3::up(),
                                    g.rotation * Vector3::forward()};
        // The inverse bind matrix takes a vertex from the bind pose into the joint's own space,
        // and the solved transform takes it out again. A joint bound at height 1 and now at 1.5,
        // unturned, yields a matrix that lifts its vertices by 0.5.
        const ModelMatrix& inverse = skin_.inverseBind[j];
        float* m = &out[j * 16];
        // [R | t] times the inverse bind matrix, column by column.
        for (int col = 0; col < 4; ++col) {
            const float* ib = &inverse[static_cast<std::size_t>(col * 4)];
            // ib[3] is the bottom row, 0 in the first three columns of an affine matrix and 1 in
            // the last, so the joint's translation enters only the last column.
            const Vector3 v = columns[0] * ib[0] + columns[1] * ib[1] + columns[2] * ib[2] +
                              g.translation * ib[3];
            m[col * 4] = v.x;
            m[col * 4 + 1] = v.y;
            m[col * 4 + 2] = v.z;
            m[col * 4 + 3] = ib[3];
        }
    }
}

} // namespace canopy

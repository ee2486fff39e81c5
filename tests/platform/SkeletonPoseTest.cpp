// The drawn skeleton's pose: clips sampled between their keys and blended, two-bone inverse
// kinematics on an arm, and the skinning matrices that carry the mesh from the pose it was
// made in to the posed one. A small arm made in the test: a shoulder, an elbow 0.3 m below
// it and a hand 0.3 m below that.

#include "platform/animation/SkeletonPose.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace canopy {
namespace {

ModelMatrix translation(Vector3 t) {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, t.x, t.y, t.z, 1};
}

ModelData arm() {
    ModelData m;
    const char* names[] = {"Shoulder", "Elbow", "Hand"};
    for (int j = 0; j < 3; ++j) {
        ModelNode n;
        n.name = names[j];
        n.translation = j == 0 ? Vector3{0, 1.4f, 0} : Vector3{0, -0.3f, 0};
        if (j < 2) {
            n.children = {j + 1};
        }
        m.nodes.push_back(n);
    }
    m.skins.push_back({.joints = {0, 1, 2},
                       .parents = {-1, 0, 1},
                       .inverseBind = {translation({0, -1.4f, 0}), translation({0, -1.1f, 0}),
                                       translation({0, -0.8f, 0})}});
    // "Raise": the shoulder turns the arm out about z, 0 to 90 degrees over a second.
    const Quaternion out = Quaternion::angleAxis(90, Vector3::forward());
    m.clips.push_back({.name = "Raise",
                       .duration = 1,
                       .channels = {{.joint = 0,
                                     .path = ChannelPath::Rotation,
                                     .times = {0, 1},
                                     .values = {0, 0, 0, 1, out.x, out.y, out.z, out.w}}}});
    m.clips.push_back(
        {.name = "Hang",
         .duration = 1,
         .channels = {
             {.joint = 0, .path = ChannelPath::Rotation, .times = {0}, .values = {0, 0, 0, 1}}}});
    return m;
}

void expectNear(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
    EXPECT_LT(distance(a, b), tolerance)
        << a.x << ", " << a.y << ", " << a.z << " against " << b.x << ", " << b.y << ", " << b.z;
}

/// Where the shoulder's turn about z by `degrees` carries the hand.
Vector3 handTurned(float degrees) {
    return Vector3{0, 1.4f, 0} +
           Quaternion::angleAxis(degrees, Vector3::forward()) * Vector3{0, -0.6f, 0};
}

TEST(SkeletonPose, ClipsAreSampledBetweenTheirKeysAndBlendedByWeight) {
    const ModelData model = arm();
    SkeletonPose pose(model);
    expectNear(pose.global(2).translation, {0, 0.8f, 0});
    struct Case {
        float raiseAt, hangWeight, degrees;
    };
    for (const Case c : {Case{0.5f, 0, 45}, Case{1, 0, 90}, Case{1, 0.5f, 45}, Case{3, 1, 0},
                         Case{0.25f, 0, 22.5f}}) {
        SCOPED_TRACE(c.raiseAt);
        pose.reset();
        pose.apply(model.clips[0], c.raiseAt, 1);
        pose.apply(model.clips[1], 0, c.hangWeight);
        pose.solve();
        expectNear(pose.global(2).translation, handTurned(c.degrees), 0.01f);
    }
}

TEST(SkeletonPose, TheArmReachesAGoalWithinItsLengthAndPointsAtOneBeyond) {
    const ModelData model = arm();
    SkeletonPose pose(model);
    const LimbChain chain = pose.findChain("Shoulder", "Elbow", "Hand");
    ASSERT_TRUE(chain.valid());
    EXPECT_FALSE(pose.findChain("Shoulder", "Hand", "Elbow").valid());
    for (const Vector3 goal :
         {Vector3{0.3f, 1.2f, 0.2f}, Vector3{0, 1.1f, 0.3f}, Vector3{-0.2f, 1.0f, 0}}) {
        pose.reset();
        pose.solve();
        pose.reach(chain, goal, 1);
        expectNear(pose.global(chain.end).translation, goal, 0.01f);
        // The bones keep their lengths.
        EXPECT_NEAR(distance(pose.global(0).translation, pose.global(1).translation), 0.3f, 1e-3f);
        EXPECT_NEAR(distance(pose.global(1).translation, pose.global(2).translation), 0.3f, 1e-3f);
    }
    // Out of reach: straight out towards the goal. No weight: the pose stays.
    pose.reset();
    pose.solve();
    pose.reach(chain, {2, 1.4f, 0}, 1);
    expectNear(pose.global(chain.end).translation, {0.6f, 1.4f, 0}, 0.01f);
    pose.reset();
    pose.solve();
    pose.reach(chain, {0, 1.1f, 0.3f}, 0);
    expectNear(pose.global(chain.end).translation, {0, 0.8f, 0});
}

TEST(SkeletonPose, AJointLooksTowardsATargetWithinItsLimit) {
    const ModelData model = arm();
    SkeletonPose pose(model);
    const int hand = pose.findJoint("Hand");
    const Vector3 at = pose.global(hand).translation;
    struct Case {
        Vector3 target;
        float weight, limit, degrees;
    };
    for (const Case c :
         {Case{at + Vector3{1, 0, 0}, 1, 90, 90}, Case{at + Vector3{1, 0, 0}, 1, 60, 60},
          Case{at + Vector3{1, 0, 1}, 1, 90, 45}, Case{at + Vector3{0, 0, 5}, 1, 60, 0},
          Case{at + Vector3{1, 0, 0}, 0.5f, 90, 45}}) {
        pose.reset();
        pose.solve();
        pose.look(hand, c.target, c.weight, c.limit);
        const Vector3 front = pose.global(hand).rotation * Vector3::forward();
        EXPECT_NEAR(std::acos(std::clamp(front.z, -1.0f, 1.0f)) * 57.29578f, c.degrees, 0.5f);
        EXPECT_GE(front.x, -1e-4f) << "turned towards the target's side";
    }
}

TEST(SkeletonPose, ThePaletteCarriesTheMeshFromItsMadePoseToThePosedOne) {
    const ModelData model = arm();
    SkeletonPose pose(model);
    pose.apply(model.clips[0], 1, 1);
    pose.solve();
    std::vector<float> palette;
    pose.writePalette(palette);
    ASSERT_EQ(palette.size(), 3u * 16u);
    // A point of the hand as made (5 cm below the wrist) goes where the raised hand holds it.
    const Vector3 made{0, 0.75f, 0};
    const float* m = &palette[2 * 16];
    const Vector3 posed{m[0] * made.x + m[4] * made.y + m[8] * made.z + m[12],
                        m[1] * made.x + m[5] * made.y + m[9] * made.z + m[13],
                        m[2] * made.x + m[6] * made.y + m[10] * made.z + m[14]};
    expectNear(posed, pose.global(2).translation + pose.global(2).rotation * Vector3{0, -0.05f, 0});
    expectNear(posed, {0.65f, 1.4f, 0}, 0.01f);
}

} // namespace
} // namespace canopy

// Bodies as the characters, trees and projectiles use them: the four force modes against
// hand-computed velocities, a push added between steps applied exactly once, the ground
// probe cast from inside the character's capsule, rotation locks, a body given to a
// standing tree at run time, and identical runs for identical inputs.

#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/registry/TypeRegistry.hpp"
#include "platform/scene/Runtime.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace canopy {
namespace {

// Runs a small Runtime with a PhysicsWorld and compares velocities, poses and query results with
// values worked out by hand. The fixture makes the usual objects (a ball without gravity, a ground
// slab, a character capsule), and a test then pushes or queries them and advances time through
// rt.frame. Pushes are collected until a physics step consumes them, whereas ray and sphere casts
// answer at once, even before the first step. The determinism test builds its own runtimes
// instead, so that its two runs share no state.
constexpr const char* kAssets = CANOPY_ASSET_DIR;

// The length of one physics step in seconds. A frame of this length runs exactly one step, which
// lets the tests count steps by counting frames.
constexpr double kStep = 0.02;

RuntimeOptions quiet() {
    RuntimeOptions o;
    o.assetDir = kAssets;
    o.echoLog = false;
    return o;
}

// The tolerance holds for each axis separately, not for the distance between the two vectors.
void expectNear(Vector3 actual, Vector3 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

class PhysicsBodyTest : public testing::Test {
protected:
    // The runtime owns the physics service and the fixture keeps a reference to it. This relies on
    // `rt` being declared before `physics`, since members are initialised in the order of
    // declaration.
    PhysicsBodyTest() : rt(quiet()), physics(rt.addService(std::make_unique<PhysicsWorld>(rt))) {}

    // Stands at the origin with gravity off, so a velocity read later comes from the test's pushes
    // alone. The runtime owns the object; the reference is for the test's use while the runtime
    // lives.
    Rigidbody& floatingBall(float mass) {
        SceneObject& o = rt.createObject("Ball");
        auto& body = o.addComponent<Rigidbody>();
        body.setMass(mass);
        body.setUseGravity(false);
        o.addComponent<SphereCollider>();
        return body;
    }
    SceneObject& ground() {
        SceneObject& o = rt.createObject("Ground");
        // The slab is 1 thick and centred at -0.5, so its top lies at y 0. It reaches 10 to each
        // side in x and z.
        o.transform().setPosition({0, -0.5f, 0});
        o.addComponent<BoxCollider>().setSize({20, 1, 20});
        return o;
    }
    /// A character: feet at `at`, a 2-unit capsule standing on them.
    SceneObject& character(Vector3 at, bool freezeRotation) {
        SceneObject& o = rt.createObject("Player");
        o.transform().setPosition(at);
        auto& body = o.addComponent<Rigidbody>();
        body.setMass(2);
        body.setFreezeRotation(freezeRotation);
        // The centre is raised by 1 so that the capsule spans y 0 to 2 and the object's own
        // position is at the feet.
        o.addComponent<CapsuleCollider>().setCenter({0, 1, 0});
        return o;
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) {
            rt.frame(kStep);
        }
    }

    Runtime rt;
    PhysicsWorld& physics;
};

struct ForceCase {
    const char* name;
    ForceMode mode;
    Vector3 push;
    Vector3 velocityAfterOneStep; // Mass 2, one step of 0.02 s.
};

class PhysicsForceTest : public PhysicsBodyTest, public testing::WithParamInterface<ForceCase> {};

TEST_P(PhysicsForceTest, OnePushGivesTheHandComputedVelocityOnce) {
    // The mass must stay 2, as the expected velocities of the table are worked out for it.
    Rigidbody& body = floatingBall(2);
    body.addForce(GetParam().push, GetParam().mode);
    steps(1);
    expectNear(body.velocity(), GetParam().velocityAfterOneStep, 1e-5f, "after the step");
    // Three more steps must leave the velocity as it was: the push is used up by the first step,
    // and nothing slows the ball.
    steps(3);
    expectNear(body.velocity(), GetParam().velocityAfterOneStep, 1e-5f, "pushes clear");
}

// Impulse divides by the mass: 4 / 2 = 2 and -6 / 2 = -3. VelocityChange is taken as it is. Force
// acts over the step and divides by the mass: 1000 * 0.02 / 2 = 10. Acceleration acts over the
// step and ignores the mass: 50 * 0.02 = 1.
INSTANTIATE_TEST_SUITE_P(
    Modes, PhysicsForceTest,
    testing::Values(ForceCase{"Impulse", ForceMode::Impulse, {4, 0, -6}, {2, 0, -3}},
                    ForceCase{"VelocityChange", ForceMode::VelocityChange, {4, 0, -6}, {4, 0, -6}},
                    ForceCase{"Force", ForceMode::Force, {1000, 0, 0}, {10, 0, 0}},
                    ForceCase{"Acceleration", ForceMode::Acceleration, {0, 50, 0}, {0, 1, 0}}),
    [](const testing::TestParamInfo<ForceCase>& info) { return info.param.name; });

/// Adds an acceleration in every physics step, as the character's extra gravity does.
class SteadyPush : public Component {
public:
    // Must be set before the first step, because onFixedUpdate dereferences it.
    Rigidbody* body = nullptr;

protected:
    void onFixedUpdate() override { body->addForce({0, -10, 0}, ForceMode::Acceleration); }
};

TEST_F(PhysicsBodyTest, AccelerationEveryStepAddsOnTopOfGravity) {
    Rigidbody& body = floatingBall(5);
    body.setUseGravity(true);
    body.object().addComponent<SteadyPush>().body = &body;
    steps(3);
    // Both parts are accelerations, so the mass of 5 does not enter. The push adds 10 * 0.02 = 0.2
    // downwards per step, 0.6 after three, and gravity comes on top.
    EXPECT_NEAR(body.velocity().y, -3 * (10 + PhysicsWorld::kGravity) * 0.02f, 1e-4f);
}

// Frames of 1/60 s do not line up with steps of 0.02 s. After one frame 0.0167 s have gathered,
// too little for a step; after two, 0.0333 s, enough for one; after four, 0.0667 s, enough for
// three. The impulse of 6 on mass 2 gives 3 and must survive the frame without a step.
TEST_F(PhysicsBodyTest, PushAddedInAFrameWithoutAStepAppliesInTheNextStepOnly) {
    Rigidbody& body = floatingBall(2);
    body.addForce({6, 0, 0}, ForceMode::Impulse);
    rt.frame(1.0 / 60); // 0.0167 s: no physics step yet.
    EXPECT_EQ(body.velocity().x, 0.0f);
    rt.frame(1.0 / 60); // The first step.
    EXPECT_NEAR(body.velocity().x, 3.0f, 1e-6f);
    rt.frame(1.0 / 60);
    rt.frame(1.0 / 60);
    EXPECT_NEAR(body.velocity().x, 3.0f, 1e-6f) << "the impulse is not applied again";
}

struct ProbeCase {
    const char* name;
    Vector3 origin;
    Vector3 direction;
    float maxDistance;
    // Empty when the ray must find nothing; hitObject is then not looked at.
    std::optional<float> distance;
    const char* hitObject;
};

class PhysicsRayTest : public PhysicsBodyTest, public testing::WithParamInterface<ProbeCase> {};

TEST_P(PhysicsRayTest, RayFindsTheFirstSolidColliderOutsideItsOrigin) {
    ground();
    character({0, 0, 0}, true);
    // A trigger cube of 4 around the origin, which holds several of the rays' starting points. No
    // case expects it as a hit, so a ray that reported triggers would fail here.
    SceneObject& zone = rt.createObject("Zone");
    auto& box = zone.addComponent<BoxCollider>();
    box.setSize({4, 4, 4});
    box.setTrigger(true);

    const ProbeCase& c = GetParam();
    for (int frame = 0; frame < 2; ++frame) { // Before any step, and after one.
        const auto hit = physics.raycast(Ray{c.origin, c.direction}, c.maxDistance);
        ASSERT_EQ(hit.has_value(), c.distance.has_value()) << "frame " << frame;
        if (hit) {
            EXPECT_NEAR(hit->distance, *c.distance, 2e-3f);
            EXPECT_EQ(hit->collider->object().name(), c.hitObject);
            // The direction is normalised because a case may give one of another length: distances
            // are in units of the world, not multiples of the direction.
            expectNear(hit->point, c.origin + c.direction.normalized() * *c.distance, 2e-3f,
                       "point");
        }
        rt.frame(kStep);
    }
}

// From y 0.1 the ground is 0.1 away, and 0.05 does not reach it. From y 10 the capsule's top at 2
// is 8 away, although the direction has length 2. At x 30 the ray passes beside the slab, which
// ends at 10. From x -5 the capsule's side at -0.5 is 4.5 away.
INSTANTIATE_TEST_SUITE_P(
    Probes, PhysicsRayTest,
    testing::Values(
        ProbeCase{"GroundFromInsideTheCapsule", {0, 0.1f, 0}, {0, -1, 0}, 100, 0.1f, "Ground"},
        ProbeCase{"CapsuleFromAbove", {0, 10, 0}, {0, -2, 0}, 100, 8.0f, "Player"},
        ProbeCase{"TooShort", {0, 0.1f, 0}, {0, -1, 0}, 0.05f, std::nullopt, ""},
        ProbeCase{"BesideTheGround", {30, 5, 0}, {0, -1, 0}, 100, std::nullopt, ""},
        ProbeCase{"SidewaysIntoTheCapsule", {-5, 1, 0}, {1, 0, 0}, 100, 4.5f, "Player"}),
    [](const testing::TestParamInfo<ProbeCase>& info) { return info.param.name; });

TEST_F(PhysicsBodyTest, SphereCastStopsWhereTheSphereTouchesWhatTheFilterLets) {
    // A wall 1 m thick whose near face is at x 5, the character's capsule on the way from the
    // origin, and a trigger volume nothing sweeps into.
    SceneObject& wall = rt.createObject("Wall");
    wall.transform().setPosition({5.5f, 1, 0});
    wall.addComponent<BoxCollider>().setSize({1, 2, 6});
    character({2.5f, 0, 0}, true);
    SceneObject& zone = rt.createObject("Zone");
    zone.transform().setPosition({1, 1, 0});
    auto& box = zone.addComponent<BoxCollider>();
    box.setSize({1, 1, 1});
    box.setTrigger(true);

    const auto wallOnly = [](const Collider& c) { return c.object().name() == "Wall"; };
    // The filter lets the sweep pass through the character standing in the way. The direction has
    // length 2, yet the distance is still measured in world units: face at 5, less the radius 0.5,
    // gives 4.5.
    const auto hit = physics.sphereCast({0, 1, 0}, 0.5f, {2, 0, 0}, 20,
                                        PhysicsWorld::kDefaultRaycastLayers, wallOnly);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->object().name(), "Wall");
    EXPECT_NEAR(hit->distance, 4.5f, 2e-3f) << "the centre stops a radius short of the face";
    // The reported point is the sphere's centre where it stops, at x 4.5, not the place on the
    // wall's face at x 5.
    expectNear(hit->point, {4.5f, 1, 0}, 2e-3f, "point");
    expectNear(hit->normal, {-1, 0, 0}, 1e-3f, "normal");

    // The capsule's near side is at 2.5 - 0.5 = 2, so the centre stops at 1.5. The trigger, from x
    // 0.5 to 1.5, comes earlier on the path and must not stop the sweep.
    const auto unfiltered = physics.sphereCast({0, 1, 0}, 0.5f, {1, 0, 0}, 20);
    ASSERT_TRUE(unfiltered.has_value());
    EXPECT_EQ(unfiltered->collider->object().name(), "Player") << "the capsule comes first";
    EXPECT_NEAR(unfiltered->distance, 1.5f, 2e-3f);

    EXPECT_FALSE(physics.sphereCast({0, 1, 0}, 0.5f, {1, 0, 0}, 4,
                                    PhysicsWorld::kDefaultRaycastLayers, wallOnly))
        << "too short to reach the wall";
    EXPECT_FALSE(physics.sphereCast({0, 1, 0}, 0.5f, {0, 0, 1}, 20)) << "nothing that way";
    EXPECT_FALSE(physics.sphereCast({0, 1, 0}, 0, {1, 0, 0}, 20)) << "no sphere, no sweep";
}

TEST_F(PhysicsBodyTest, FieldsWrittenByNameReachTheSimulation) {
    // Scene files and scenarios write registered fields directly, past the setters.
    Rigidbody& body = floatingBall(1);
    SphereCollider& sphere = *body.object().getComponent<SphereCollider>();
    const TypeInfo* sphereType = TypeRegistry::global().find("SphereCollider");
    const TypeInfo* bodyType = TypeRegistry::global().find("Rigidbody");
    ASSERT_TRUE(sphereType && bodyType);
    // The default radius is replaced without calling the setter, so the simulation has to notice
    // the changed field by itself at the next step.
    ASSERT_TRUE(sphereType->field("radius")->set(&sphere, Value(2.0f)));
    ASSERT_TRUE(bodyType->field("useGravity")->set(&body, Value(true)));
    steps(1);
    const auto hit = physics.raycast({0, 10, 0}, Vector3::down(), 20);
    ASSERT_TRUE(hit.has_value());
    // A radius of 2 puts the top at y 2, which is 8 below the ray's start. The tolerance also has
    // to cover the little the ball falls during the one step.
    EXPECT_NEAR(hit->distance, 8.0f, 0.01f);
    EXPECT_NEAR(body.velocity().y, -PhysicsWorld::kGravity * 0.02f, 1e-5f);
}

TEST_F(PhysicsBodyTest, GroundNormalPointsUp) {
    ground();
    const auto hit = physics.raycast({2, 3, 2}, Vector3::down());
    ASSERT_TRUE(hit.has_value());
    expectNear(hit->normal, Vector3::up(), 1e-4f, "normal");
}

TEST_F(PhysicsBodyTest, RotationLockKeepsAShovedCharacterUpright) {
    ground();
    SceneObject& upright = character({-3, 0, 0}, true);
    SceneObject& loose = character({3, 0, 0}, false);
    // Lets both characters settle on the ground before the shove.
    steps(5);
    for (SceneObject* o : {&upright, &loose}) {
        o->getComponent<Rigidbody>()->addForce({8, 0, 0}, ForceMode::VelocityChange);
    }
    steps(15);
    EXPECT_LT(angle(upright.transform().rotation(), Quaternion::identity()), 0.01f);
    // The unlocked character is the control: it shows that the same shove does tilt a body that is
    // free to turn.
    EXPECT_GT(angle(loose.transform().rotation(), Quaternion::identity()), 2.0f);
    EXPECT_GT(upright.transform().position().x, -2.5f) << "the shove moved it";
    EXPECT_NEAR(upright.transform().position().y, 0.0f, 0.05f) << "it stands on the ground";
}

TEST_F(PhysicsBodyTest, TreeGivenABodyAtRunTimeFallsWithItsTriggerVolume) {
    ground();
    SceneObject& tree = rt.createObject("Tree");
    tree.addComponent<BoxCollider>().setSize({0.5f, 4, 0.5f});
    tree.getComponent<BoxCollider>()->setCenter({0, 2, 0});
    SceneObject& volume = rt.createObject("Volume", &tree);
    auto& trigger = volume.addComponent<BoxCollider>();
    trigger.setSize({2, 2, 2});
    trigger.setCenter({0, 1, 0});
    trigger.setTrigger(true);
    steps(3);
    EXPECT_NEAR(tree.transform().position().y, 0.0f, 1e-6f) << "a static tree stays";

    // The trunk has been a static collider for three steps; adding the body must turn it into a
    // moving one and carry the child's trigger volume along.
    auto& body = tree.addComponent<Rigidbody>();
    body.setMass(10);
    body.addForce({-30, 0, 0}, ForceMode::Impulse);
    steps(1);
    // The impulse gives -30 / 10 = -3. The bound of -1 leaves room for what the contact with the
    // ground takes away in the same step.
    EXPECT_LT(body.velocity().x, -1.0f);
    steps(100);
    EXPECT_GT(angle(tree.transform().rotation(), Quaternion::identity()), 45.0f) << "it fell";
    // The ray covers all layers and starts above the volume, yet must report the trunk and not the
    // trigger. It is aimed from the volume's position after the fall, so it also checks that the
    // volume moved with the tree.
    const auto hit = physics.raycast(volume.transform().position() + Vector3(0, 5, 0),
                                     Vector3::down(), 10, PhysicsWorld::kAllLayers);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->object().name(), "Tree") << "the trunk lies under its volume";
}

TEST(PhysicsDeterminismTest, IdenticalInputsGiveIdenticalPoses) {
    auto run = [] {
        Runtime rt(quiet());
        rt.addService(std::make_unique<PhysicsWorld>(rt));
        SceneObject& ground = rt.createObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().setSize({20, 1, 20});
        std::vector<SceneObject*> boxes;
        for (int i = 0; i < 6; ++i) {
            SceneObject& o = rt.createObject("Box");
            // The boxes are shifted by 0 and 0.3 in turn and tilted, so that the pile collapses
            // through many contacts, where a dependence on order or leftover state would show.
            o.transform().setPosition({0.3f * static_cast<float>(i % 2), 1.0f + 1.1f * i, 0});
            o.transform().setEulerAngles({0, 17.0f * static_cast<float>(i), 5});
            o.addComponent<Rigidbody>();
            o.addComponent<BoxCollider>();
            boxes.push_back(&o);
        }
        for (int i = 0; i < 150; ++i) {
            rt.frame(1.0 / 60);
        }
        std::vector<float> poses;
        for (const SceneObject* o : boxes) {
            const Vector3 p = o->transform().position();
            const Quaternion q = o->transform().rotation();
            // Seven numbers per box, position first, so index 1 of the result is the height of the
            // lowest box.
            poses.insert(poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        return poses;
    };
    const std::vector<float> first = run();
    // Compared without a tolerance: the runs must agree in every value, not merely come close.
    EXPECT_EQ(first, run());
    EXPECT_GT(first[1], -0.1f) << "the lowest box rests on the ground";
    EXPECT_LT(first[1], 1.0f);
}

} // namespace
} // namespace canopy

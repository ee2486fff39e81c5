// Trigger volumes as the missions and the melee weapons rely on them: enter and leave
// events reach the components on each collider's own object, once per touch, including a
// child collider under a body; a collider that vanishes while inside leaves; pairs that
// cannot touch (two triggers, two static colliders) stay silent.

#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/scene/Runtime.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace canopy {
namespace {

// Places trigger and solid colliders in a small Runtime and compares the enter and leave events
// with an expected list, in order. Each object that should report carries a TriggerJournal, and
// all journals write to one vector of the fixture through a static pointer. A test sets up a
// position, steps the runtime, compares the lines and clears them before the next move. Moving an
// object through its transform produces no event by itself; the following step finds the changed
// pairs.
constexpr const char* kAssets = CANOPY_ASSET_DIR;

// One frame of this length runs one physics step, so steps(n) advances the simulation by n steps.
constexpr double kStep = 0.02;

/// Writes "Self enter Other" / "Self exit Other" for every trigger event it receives.
class TriggerJournal : public Component {
public:
    // Shared by all journals and pointing at the running fixture's vector; while it is null,
    // events are dropped. Being static, it has room for one fixture at a time.
    static inline std::vector<std::string>* lines = nullptr;

protected:
    void onTriggerEnter(Collider& other) override { note("enter", other); }
    void onTriggerExit(Collider& other) override { note("exit", other); }

private:
    void note(const char* what, Collider& other) {
        if (lines) {
            // The journal's own object comes first, so a touch seen from both sides gives two
            // different lines.
            lines->push_back(object().name() + " " + what + " " + other.object().name());
        }
    }
};

RuntimeOptions quiet() {
    RuntimeOptions o;
    o.assetDir = kAssets;
    o.echoLog = false;
    return o;
}

class PhysicsTriggerTest : public testing::Test {
protected:
    PhysicsTriggerTest() : rt(quiet()) {
        rt.addService(std::make_unique<PhysicsWorld>(rt));
        TriggerJournal::lines = &journal;
    }
    // The members are destroyed after this body, the journal before the runtime, as it is declared
    // later. Clearing the pointer first keeps an event raised while the runtime goes down from
    // writing to a vector that no longer exists.
    ~PhysicsTriggerTest() override { TriggerJournal::lines = nullptr; }

    // Adds no body: the box is static, unless a parent has a body to which its collider then
    // belongs. The position is set in world space after the parent is attached.
    SceneObject& boxObject(const char* name, Vector3 at, Vector3 size, bool trigger,
                           SceneObject* parent = nullptr) {
        SceneObject& o = rt.createObject(name, parent);
        o.transform().setPosition(at);
        auto& box = o.addComponent<BoxCollider>();
        box.setSize(size);
        box.setTrigger(trigger);
        o.addComponent<TriggerJournal>();
        return o;
    }
    /// A weightless ball body with a journal.
    SceneObject& ball(const char* name, Vector3 at, bool trigger = false) {
        SceneObject& o = rt.createObject(name);
        o.transform().setPosition(at);
        o.addComponent<Rigidbody>().setUseGravity(false);
        o.addComponent<SphereCollider>().setTrigger(trigger);
        o.addComponent<TriggerJournal>();
        return o;
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) {
            rt.frame(kStep);
        }
    }

    Runtime rt;
    std::vector<std::string> journal;
};

using Lines = std::vector<std::string>;

// The zone reaches 1 from its centre and the ball's radius is 0.5, so they touch within 1.5. At
// speed 10 the ball covers 0.2 per step and is at -1.8 after 6 steps. Forty more take it to 6.2,
// well out on the other side, which also shows that a trigger does not hold it up.
TEST_F(PhysicsTriggerTest, BodyPassingThroughZoneEntersOnceAndLeavesOnce) {
    boxObject("Zone", {0, 0, 0}, {2, 2, 2}, true);
    SceneObject& walker = ball("Walker", {-3, 0, 0});
    walker.getComponent<Rigidbody>()->setVelocity({10, 0, 0});

    steps(6); // x from -3 to -1.8: not yet touching (touch starts below |x| = 1.5).
    EXPECT_TRUE(journal.empty());
    steps(40);
    EXPECT_EQ(journal, (Lines{"Zone enter Walker", "Walker enter Zone", "Zone exit Walker",
                              "Walker exit Zone"}));
    EXPECT_GT(walker.transform().position().x, 2.0f);
}

TEST_F(PhysicsTriggerTest, ChildCollidersOfABodyReportToTheirOwnObjects) {
    // The player: a capsule body with a solid hand and a trigger knife below it.
    SceneObject& player = rt.createObject("Player");
    auto& body = player.addComponent<Rigidbody>();
    body.setUseGravity(false);
    body.setFreezeRotation(true);
    auto& capsule = player.addComponent<CapsuleCollider>();
    capsule.setCenter({0, 1, 0});
    player.addComponent<TriggerJournal>();
    // Neither child has a body of its own, so both colliders belong to the player's body. Their
    // events must still arrive at Hand and Knife; the player's own journal would add lines and
    // break the comparisons below.
    boxObject("Hand", {0.8f, 1, 0}, {0.2f, 0.2f, 0.2f}, false, &player);
    boxObject("Knife", {0, 1, 0.9f}, {0.1f, 0.1f, 0.6f}, true, &player);

    SceneObject& tree = boxObject("Tree", {0, 1, 3}, {1, 2, 1}, false);
    boxObject("Zone", {3, 1, 0}, {2, 2, 2}, true);
    steps(2);
    EXPECT_TRUE(journal.empty()) << "the knife must not touch its own body's capsule";

    // Walk so that only the knife reaches the tree, then so that only the hand reaches
    // the zone.
    player.transform().setPosition({0, 0, 1.8f});
    steps(1);
    EXPECT_EQ(journal, (Lines{"Knife enter Tree", "Tree enter Knife"}));
    journal.clear();

    // The hand now spans x 2.1 to 2.3, inside the zone that begins at 2, while the capsule ends at
    // 1.9. The same jump takes the knife out of the tree, and the leave events are expected ahead
    // of the enter events.
    player.transform().setPosition({1.4f, 0, 0});
    steps(1);
    EXPECT_EQ(journal,
              (Lines{"Knife exit Tree", "Tree exit Knife", "Hand enter Zone", "Zone enter Hand"}));
    EXPECT_EQ(tree.transform().position().z, 3.0f) << "a static collider never moves";
}

TEST_F(PhysicsTriggerTest, AChildColliderFollowsItsObjectWhileItsBodyStandsStill) {
    // The swing: the weapons' holder moves ahead and back while the character stands.
    SceneObject& player = rt.createObject("Player");
    auto& body = player.addComponent<Rigidbody>();
    body.setUseGravity(false);
    body.setFreezeRotation(true);
    player.addComponent<CapsuleCollider>().setCenter({0, 1, 0});
    SceneObject& holder = rt.createObject("Weapons", &player);
    // At rest the knife spans z 0.55 to 0.95, short of the tree's face at 1.2. With the holder
    // moved by 0.6 it spans 1.15 to 1.55 and overlaps it.
    boxObject("Knife", {0, 1, 0.75f}, {0.1f, 0.1f, 0.4f}, true, &holder);
    boxObject("Tree", {0, 1, 1.5f}, {0.6f, 2, 0.6f}, false);
    steps(3);
    ASSERT_TRUE(journal.empty());
    // The swing is repeated because each one has to give a fresh enter and leave; a pair
    // remembered from the last swing would stay silent.
    for (int swing = 0; swing < 3; ++swing) {
        holder.transform().setLocalPosition({0, 0, 0.6f});
        steps(2);
        EXPECT_EQ(journal, (Lines{"Knife enter Tree", "Tree enter Knife"})) << swing;
        journal.clear();
        holder.transform().setLocalPosition({0, 0, 0});
        steps(2);
        EXPECT_EQ(journal, (Lines{"Knife exit Tree", "Tree exit Knife"})) << swing;
        journal.clear();
    }
}

struct VanishCase {
    const char* what;
    // Makes one of the two colliders go while they overlap. It runs between frames, not inside a
    // step.
    std::function<void(Runtime&, SceneObject& walker, SceneObject& zone)> act;
    double frameTime; // 0.005: a frame without a physics step.
    Lines expected;
};

class PhysicsVanishTest : public PhysicsTriggerTest,
                          public testing::WithParamInterface<VanishCase> {};

TEST_P(PhysicsVanishTest, ColliderThatGoesWhileInsideGivesTheLeaveEvent) {
    SceneObject& zone = boxObject("Zone", {0, 0, 0}, {2, 2, 2}, true);
    SceneObject& walker = ball("Walker", {0, 0, 0});
    // The pair overlaps from the start, and the first step must report the enter before anything
    // is taken away.
    steps(1);
    ASSERT_EQ(journal, (Lines{"Zone enter Walker", "Walker enter Zone"}));
    journal.clear();

    GetParam().act(rt, walker, zone);
    // A single frame has to deliver the leave event, even in the case whose frame is too short for
    // a physics step.
    rt.frame(GetParam().frameTime);
    EXPECT_EQ(journal, GetParam().expected);
    journal.clear();
    steps(3);
    EXPECT_TRUE(journal.empty()) << "one leave event only";
}

// Disabling a collider leaves both objects and their journals active, so both sides report. An
// object that is deactivated or destroyed hears nothing more, and only the remaining side writes
// its line.
INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsVanishTest,
    testing::Values(VanishCase{"WalkerColliderDisabled",
                               [](Runtime&, SceneObject& w, SceneObject&) {
                                   w.getComponent<SphereCollider>()->setEnabled(false);
                               },
                               kStep,
                               {"Zone exit Walker", "Walker exit Zone"}},
                    VanishCase{"ZoneColliderDisabled",
                               [](Runtime&, SceneObject&, SceneObject& z) {
                                   z.getComponent<BoxCollider>()->setEnabled(false);
                               },
                               kStep,
                               {"Zone exit Walker", "Walker exit Zone"}},
                    VanishCase{"WalkerDeactivated",
                               [](Runtime&, SceneObject& w, SceneObject&) { w.setActive(false); },
                               kStep,
                               {"Zone exit Walker"}},
                    VanishCase{"WalkerDestroyedBeforeAStep",
                               [](Runtime& rt, SceneObject& w, SceneObject&) { rt.destroy(w); },
                               kStep,
                               {"Zone exit Walker"}},
                    VanishCase{"WalkerDestroyedInAFrameWithoutAStep",
                               [](Runtime& rt, SceneObject& w, SceneObject&) { rt.destroy(w); },
                               0.005,
                               {"Zone exit Walker"}},
                    VanishCase{"ZoneDestroyed",
                               [](Runtime& rt, SceneObject&, SceneObject& z) { rt.destroy(z); },
                               kStep,
                               {"Walker exit Zone"}}),
    [](const testing::TestParamInfo<VanishCase>& info) { return info.param.what; });

TEST_F(PhysicsTriggerTest, PairsThatCannotTouchStaySilent) {
    // Static trigger over a static solid; a trigger-only body inside a static trigger and
    // over another trigger-only body.
    boxObject("Zone", {0, 0, 0}, {4, 4, 4}, true);
    boxObject("Rock", {0, 1.5f, 0}, {1, 1, 1}, false);
    // Spark and Ember are 0.8 apart with radii of 0.5, so they overlap each other as well as the
    // zone. Having bodies does not help them, as all three colliders are triggers.
    ball("Spark", {0.4f, -1, 0}, true);
    ball("Ember", {-0.4f, -1, 0}, true);
    boxObject("Wall", {10, 0, 0}, {1, 1, 1}, false);
    // Overlaps the wall by half its height; neither has a body, so the pair is static against
    // static.
    boxObject("Floor", {10, 0.5f, 0}, {1, 1, 1}, false);
    steps(5);
    // The message is built only if the check fails, so front() is not called on an empty journal.
    EXPECT_TRUE(journal.empty()) << journal.front();
}

TEST_F(PhysicsTriggerTest, RebuildingATouchingPairGivesNoEvents) {
    SceneObject& zone = boxObject("Zone", {0, 0, 0}, {2, 2, 2}, true);
    SceneObject& walker = ball("Walker", {0, 0, 0});
    steps(1);
    journal.clear();

    // Changing the radius, adding a body and switching to kinematic each alter how the pair is
    // simulated while it goes on overlapping. None of them may look like a leave followed by a new
    // enter.
    walker.getComponent<SphereCollider>()->setRadius(0.7f); // As swimming widens the capsule.
    steps(1);
    zone.addComponent<Rigidbody>().setKinematic(true); // As a tree gets its body.
    steps(1);
    walker.getComponent<Rigidbody>()->setKinematic(true);
    steps(1);
    EXPECT_TRUE(journal.empty()) << journal.front();

    // At x 5 the ball, now 0.7 in radius, begins at 4.3, far from the zone's edge at 1. The real
    // separation must still be noticed after all the changes.
    walker.transform().setPosition({5, 0, 0});
    steps(1);
    EXPECT_EQ(journal, (Lines{"Zone exit Walker", "Walker exit Zone"}))
        << "a kinematic body still leaves";
}

TEST_F(PhysicsTriggerTest, SettingTheTransformMovesTheBodyBeforeTheNextStep) {
    boxObject("Zone", {0, 0, 0}, {2, 2, 2}, true);
    SceneObject& walker = ball("Walker", {20, 0, 0});
    steps(1);

    walker.transform().setPosition({0, 5, 0});
    PhysicsWorld& physics = rt.service<PhysicsWorld>();
    // No step has run since the move, so the query itself must see the new position. The ball's
    // top is at 5.5, which is 4.5 below the ray's start.
    const auto hit = physics.raycast({0, 10, 0}, Vector3::down(), 20);
    ASSERT_TRUE(hit.has_value()) << "the ball is found where it was put, before any step";
    EXPECT_EQ(&hit->collider->object(), &walker);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);

    walker.transform().setPosition({0, 0, 0});
    // Queries follow a move at once, but trigger events wait for the step.
    EXPECT_TRUE(journal.empty());
    steps(1);
    EXPECT_EQ(journal, (Lines{"Zone enter Walker", "Walker enter Zone"}));
    // Compared exactly: the step must keep the position that was set and not bring back an older
    // one of the body.
    EXPECT_EQ(walker.transform().position(), Vector3(0, 0, 0));
}

} // namespace
} // namespace canopy

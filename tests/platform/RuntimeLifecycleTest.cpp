// The order of hooks across a frame, activation, deactivation and destruction.

#include "platform/data/SceneDocument.hpp"
#include "platform/scene/RuntimeInternals.hpp"
#include "support/TestRuntime.hpp"

#include <gtest/gtest.h>

namespace canopy::test {
namespace {

// Builds small object trees, runs frames by hand and compares the hooks that ran with an exact
// expected sequence. Recorders write to the fixture's journal through a static pointer, which
// SetUp sets and TearDown clears. take() drains the journal, so an expectation covers only what
// happened since the previous drain, and a test that skips a drain also sees the lines of its own
// setup.
class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { HookRecorder::journal = &journal; }
    void TearDown() override { HookRecorder::journal = nullptr; }

    HookRecorder& recorder(SceneObject& o, std::string label) {
        auto& r = o.addComponent<HookRecorder>();
        // Set after addComponent, so on an active object the creation and activation lines carry
        // an empty label, as in ":create"; only later hooks show the label.
        r.label = std::move(label);
        return r;
    }
    // Swaps an empty vector in but keeps the same journal object, so the recorders' static pointer
    // stays valid.
    std::vector<std::string> take() { return std::exchange(journal, {}); }

    std::vector<std::string> journal;
    // Declared after the journal, so the runtime is destroyed before it.
    std::unique_ptr<Runtime> rt = makeRuntime();
};

using Lines = std::vector<std::string>;

TEST_F(Lifecycle, FrameRunsPhasesInOrder) {
    SceneObject& o = rt->createObject("o");
    recorder(o, "a");
    // addComponent on an active object runs creation and activation at once.
    EXPECT_EQ(take(), (Lines{":create", ":enable"}));
    // A physics step is 0.02 s, so this frame holds exactly one fixed step.
    rt->frame(0.02);
    EXPECT_EQ(take(), (Lines{"a:start", "a:fixed", "a:update", "a:late", "a:gui"}));
}

TEST_F(Lifecycle, ActivationCreatesOnceAndReenablesLater) {
    SceneObject& parent = rt->createObject("parent");
    SceneObject& child = rt->createObject("child", &parent);
    // Must come before the recorders are added, or addComponent would create them at once. The
    // child is inactive only through its parent.
    parent.setActive(false);
    recorder(parent, "p");
    recorder(child, "c");
    EXPECT_TRUE(take().empty()) << "an inactive object's components are not created";

    parent.setActive(true);
    EXPECT_EQ(take(), (Lines{"p:create", "p:enable", "c:create", "c:enable"}));
    parent.setActive(false);
    EXPECT_EQ(take(), (Lines{"p:disable", "c:disable"}));
    rt->frame(kFrame);
    EXPECT_TRUE(take().empty()) << "components of inactive objects get no steps";
    parent.setActive(true);
    EXPECT_EQ(take(), (Lines{"p:enable", "c:enable"}));
    rt->frame(kFrame);
    const Lines frame = take();
    ASSERT_GE(frame.size(), 2u);
    EXPECT_EQ(frame[0], "p:start") << "start waits for the first active frame";
    // Both starts come before the first step of either object.
    EXPECT_EQ(frame[1], "c:start");
}

TEST_F(Lifecycle, DisabledComponentDoesNotStartUntilEnabled) {
    SceneObject& o = rt->createObject("o");
    HookRecorder& r = recorder(o, "r");
    r.setEnabled(false);
    // Drops the lines from adding and disabling the component.
    take();
    rt->frame(0.005); // short frames: no physics step to keep the journal small
    EXPECT_TRUE(take().empty());
    r.setEnabled(true);
    rt->frame(0.005);
    // The two frames add up to 0.01 s, half a physics step, so no fixed line appears.
    EXPECT_EQ(take(), (Lines{"r:enable", "r:start", "r:update", "r:late", "r:gui"}));
}

TEST_F(Lifecycle, DestructionWaitsForTheEndOfTheFrameAndSilencesTheTarget) {
    SceneObject& o = rt->createObject("o");
    recorder(o, "r");
    rt->frame(kFrame);
    take();
    Ref<SceneObject> handle(o);
    Ref<HookRecorder> component(o.getComponent<HookRecorder>());
    rt->destroy(o);
    EXPECT_TRUE(handle) << "a handle reads the object as existing until the end of the frame";
    EXPECT_TRUE(component);
    rt->frame(kFrame);
    EXPECT_EQ(take(), (Lines{"r:destroy"})) << "no hook but the destruction hook";
    EXPECT_FALSE(handle);
    EXPECT_FALSE(component);
}

TEST_F(Lifecycle, ComponentThatDestroysItsObjectOnCreationNeverStarts) {
    SceneObject& o = rt->createObject("o");
    o.setActive(false);
    auto& first = o.addComponent<HookRecorder>();
    // The object is still inactive, so the label and the flag are in place before the creation
    // hook reads them.
    first.label = "first";
    first.destroyObjectOnCreate = true;
    recorder(o, "second");
    o.setActive(true);
    rt->frame(kFrame);
    EXPECT_EQ(take(), (Lines{"first:create", "first:destroy"}))
        << "the second component is never created, nothing starts";
}

TEST_F(Lifecycle, DestroyingAComponentLeavesItsObject) {
    SceneObject& o = rt->createObject("o");
    HookRecorder& a = recorder(o, "a");
    recorder(o, "b");
    rt->frame(kFrame);
    take();
    rt->destroy(a);
    rt->frame(kFrame);
    // The destroyed component gets no steps in this frame, while its neighbour gets a full one;
    // the destruction itself comes last.
    EXPECT_EQ(take(), (Lines{"b:fixed", "b:update", "b:late", "b:gui", "a:destroy"}));
    EXPECT_EQ(o.components().size(), 1u);
}

TEST_F(Lifecycle, DestroyingAParentTakesItsChildren) {
    SceneObject& parent = rt->createObject("parent");
    SceneObject& child = rt->createObject("child", &parent);
    recorder(child, "c");
    take();
    Ref<SceneObject> childRef(child);
    rt->destroy(parent);
    rt->frame(kFrame);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(take(), (Lines{"c:destroy"}));
}

TEST_F(Lifecycle, SurvivorsKeepTheirObjectsAcrossASceneSwitch) {
    SceneObject& keep = rt->createObject("keep");
    SceneObject& drop = rt->createObject("drop");
    recorder(keep, "k");
    recorder(drop, "d");
    rt->keepAcrossLoads(keep);
    take();
    RuntimeInternals(*rt).switchScene(std::make_unique<Scene>("next", 0), {});
    EXPECT_EQ(take(), (Lines{"d:destroy"}));
    // Compares addresses: the survivor is the same object, not a copy.
    EXPECT_EQ(rt->find("keep"), &keep);
    EXPECT_EQ(rt->find("drop"), nullptr);
}

TEST_F(Lifecycle, TimeScaleChangedMidFrameAppliesNextFrame) {
    class Slower : public Component {
    protected:
        void onUpdate() override {
            // Read before the scale changes. The first frame sees 0.1 at scale 1, the second 0.1 *
            // 0.5 = 0.05.
            seen.push_back(runtime().time().deltaTime());
            runtime().time().setTimeScale(0.5);
        }

    public:
        std::vector<float> seen;
    };
    SceneObject& o = rt->createObject("o");
    auto& s = o.addComponent<Slower>();
    rt->frame(0.1);
    rt->frame(0.1);
    ASSERT_EQ(s.seen.size(), 2u);
    EXPECT_FLOAT_EQ(s.seen[0], 0.1f);
    EXPECT_FLOAT_EQ(s.seen[1], 0.05f);
}

TEST_F(Lifecycle, PhysicsStepsFollowScaledTimeAndTheStallCap) {
    SceneObject& o = rt->createObject("o");
    recorder(o, "r");
    auto fixedSteps = [&](double dt) {
        // Discards earlier lines so that only this frame's steps are counted.
        take();
        rt->frame(dt);
        const Lines lines = take();
        return std::count(lines.begin(), lines.end(), "r:fixed");
    };
    rt->frame(0);                   // start
    EXPECT_EQ(fixedSteps(0.05), 2); // 0.05 = two steps and 0.01 left over
    EXPECT_EQ(fixedSteps(0.01), 1); // the left-over makes a third
    // One third of a second holds 16 steps of 0.02 s (0.32 s) and leaves about 0.013 s over.
    EXPECT_EQ(fixedSteps(5.0), 16); // a stall is capped at a third of a second
    rt->time().setTimeScale(0.001);
    // Adds only about 0.00002 s to that left-over, still short of a step.
    EXPECT_EQ(fixedSteps(1.0 / 60), 0);
}

} // namespace
} // namespace canopy::test

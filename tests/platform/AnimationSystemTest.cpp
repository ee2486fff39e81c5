// The animator and the animation service on the knight controller of tests/data/animation:
// parameters, triggers and the transitions they drive, clip time, events, root motion,
// restarts on activation and the IK pass.

#include "platform/animation/AnimationSystem.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/animation/HeadLook.hpp"
#include "platform/data/AssetLibrary.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/scene/RuntimeInternals.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace canopy {
namespace {

/// Receives the knight's animation events and notes the game time of each.
class EventProbe : public Component {
public:
    // An animation event finds its receiver by operation name, so the names registered here must
    // match the event names in the clips. A method left out of this list could still be called
    // from C++, but no event would reach it.
    static void describe(TypeBuilder<EventProbe>& t) {
        t.operation("WeaponSwitch", &EventProbe::WeaponSwitch)
            .operation("FootL", &EventProbe::FootL)
            .operation("FootR", &EventProbe::FootR);
    }
    void WeaponSwitch() { note("WeaponSwitch"); }
    void FootL() { note("FootL"); }
    void FootR() { note("FootR"); }

    // Keyed by event name. The tests read it with operator[], which adds an empty list for a name
    // that was never noted, so asking about an event that did not come gives an empty list and not
    // an error.
    std::map<std::string, std::vector<double>> calls;

private:
    // The time is the runtime's game time, not the clip's. With frames of 0.05 s, an event raised
    // during the eighth frame is noted at about 0.4.
    void note(const char* name) { calls[name].push_back(runtime().time().time()); }
};

/// Pins the right hand during the IK pass, as a hand-placement component does.
class HandPin : public Component {
public:
    // Nothing is registered because nothing reaches this component by name: the tests hold the
    // object and write its fields directly.
    static void describe(TypeBuilder<HandPin>&) {}
    Vector3 target{1, 2, 3};
    float weight = 0.5f;
    // One entry per call of the hook, so the size counts the passes and the values tell which
    // layers they were for.
    std::vector<int> layers;

protected:
    // Sets position and rotation goals afresh in every pass, since goals do not carry over to the
    // next one. The animator must sit on the same object; it is used without a null check. The
    // position weight comes from a field so that a test can pass one outside 0 to 1, while the
    // rotation weight is always 1.
    void onInverseKinematics(int layer) override {
        layers.push_back(layer);
        auto* animator = object().getComponent<Animator>();
        animator->setIKPosition(IKGoal::RightHand, target);
        animator->setIKPositionWeight(IKGoal::RightHand, weight);
        animator->setIKRotation(IKGoal::RightHand, Quaternion::euler(0, 90, 0));
        animator->setIKRotationWeight(IKGoal::RightHand, 1);
    }
};

// Registration happens during static initialisation, so both types are known before the first test
// builds its runtime.
const TypeRegistration<EventProbe> eventProbe("AnimationTestEventProbe");
const TypeRegistration<HandPin> handPin("AnimationTestHandPin");

// Expected times are written as multiples of this step. 0.05 has no exact binary form and the sums
// round, which is why the tests compare times with a tolerance of 1e-9.
constexpr double kDt = 0.05;

class AnimationSystemTest : public testing::Test {
protected:
    // The order matters: the service needs the runtime it is given, and the knight is built only
    // once the service is there. No frame has run when the constructor ends, so a test can set
    // parameters that already count in its first frame.
    AnimationSystemTest() {
        RuntimeOptions o;
#ifdef CANOPY_ASSET_DIR
        o.assetDir = CANOPY_ASSET_DIR;
#endif
        o.echoLog = false;
        rt = std::make_unique<Runtime>(o);
        rt->addService(std::make_unique<AnimationSystem>(*rt));
        knight = &rt->createObject("Knight");
        animator = &knight->addComponent<Animator>();
        animator->setController(library.get<AnimatorController>("animation/knight.json"));
        probe = &knight->addComponent<EventProbe>();
    }

    // Runs n whole frames of kDt each. State time includes the frame in which a state is entered,
    // so n frames after a trigger the new state stands at n * kDt, not one step less.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            rt->frame(kDt);
        }
    }

    // Reads the controller from the test data, apart from the runtime's own asset folder. Being
    // declared before rt, it is destroyed after it, so it outlives the animator that uses its
    // controller.
    AssetLibrary library{CANOPY_TEST_DATA_DIR};
    std::unique_ptr<Runtime> rt;
    // These three point to objects that belong to the runtime. They are not deleted here and must
    // not be used once rt is gone.
    SceneObject* knight = nullptr;
    Animator* animator = nullptr;
    EventProbe* probe = nullptr;
};

TEST_F(AnimationSystemTest, ParametersReadAsTheirDeclaredKindOrAsWritten) {
    EXPECT_EQ(animator->getInteger("Weapon"), -1); // The declared default.
    EXPECT_FLOAT_EQ(animator->getFloat("AnimationSpeed"), 1);
    EXPECT_FALSE(animator->getBool("Never Written"));
    EXPECT_EQ(animator->getInteger("Never Written"), 0);
    // Asked after the two reads above, so it also shows that reading an unknown name does not
    // create the parameter.
    EXPECT_FALSE(animator->parameterKind("Never Written"));

    animator->setFloat("Weapon", 2.9f); // Declared int: truncated.
    EXPECT_EQ(animator->getInteger("Weapon"), 2);
    EXPECT_FLOAT_EQ(animator->getFloat("Weapon"), 2);
    animator->setInteger("Moving", 5); // Declared bool.
    // A declared bool keeps only whether the number was zero: 5 is stored as true and reads back
    // as 1 below, not as 5.
    EXPECT_TRUE(animator->getBool("Moving"));
    EXPECT_EQ(animator->getInteger("Moving"), 1);

    animator->setFloat("Aim Horizontal", 0.25f); // Undeclared: kept with the kind written.
    EXPECT_FLOAT_EQ(animator->getFloat("Aim Horizontal"), 0.25f);
    EXPECT_EQ(animator->parameterKind("Aim Horizontal"), AnimatorParameterKind::Float);
    animator->setTrigger("ReloadTrigger");
    EXPECT_TRUE(animator->isTriggerSet("ReloadTrigger"));
    frames(3); // No transition tests it, so it stays set.
    EXPECT_TRUE(animator->isTriggerSet("ReloadTrigger"));
    animator->resetTrigger("ReloadTrigger");
    EXPECT_FALSE(animator->isTriggerSet("ReloadTrigger"));
}

TEST_F(AnimationSystemTest, ParametersAreReachableByOperationName) {
    const Value args[] = {Value("Weapon"), Value(7)};
    // The call by name has to write the same parameter that the typed setter does; the read below,
    // also by name, then has to bring the 7 back as an integer Value.
    ASSERT_TRUE(RuntimeInternals(*rt).callOperation(*animator, "setInteger", args));
    const Value name[] = {Value("Weapon")};
    EXPECT_EQ(RuntimeInternals(*rt).callOperationWithResult(*animator, "getInteger", name),
              Value(7));
}

TEST_F(AnimationSystemTest, ATriggerTakesItsTransitionAndIsConsumed) {
    frames(2);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    animator->setTrigger("WeaponUnsheathTrigger");
    // The transition is tested before the clip advances, and the new state gets the whole step of
    // the same frame. That is why the state time is already one kDt and not 0.
    frames(1);
    EXPECT_EQ(animator->currentStateName(), "Unsheath");
    EXPECT_NEAR(animator->stateTime(), kDt, 1e-9);
    EXPECT_FALSE(animator->isTriggerSet("WeaponUnsheathTrigger"));
}

TEST_F(AnimationSystemTest, AnAnyStateTransitionDoesNotRestartTheStateItLeadsTo) {
    animator->setBool("isDead", true); // Holds every frame from now on.
    frames(4);
    EXPECT_EQ(animator->currentStateName(), "Dead");
    // The first frame both enters Dead and advances it, so four frames give 0.2 s. If the
    // condition, which still holds, restarted the state in each frame, the time would stay at
    // 0.05.
    EXPECT_NEAR(animator->stateTime(), 4 * kDt, 1e-9);
}

TEST_F(AnimationSystemTest, ATriggerWaitsUntilTheRestOfItsConditionHolds) {
    animator->setTrigger("AttackTrigger"); // Needs Weapon >= 0 as well.
    // Weapon still has its default of -1, so the condition fails in all five frames. The trigger
    // must not be used up by these failed tests, or the weapon set below would come too late.
    frames(5);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_TRUE(animator->isTriggerSet("AttackTrigger"));
    animator->setInteger("Weapon", 0);
    frames(1);
    EXPECT_EQ(animator->currentStateName(), "Attack");
    EXPECT_FALSE(animator->isTriggerSet("AttackTrigger"));
}

TEST_F(AnimationSystemTest, AFloatConditionComparesAtFloatPrecision) {
    animator->setBool("Moving", true);
    // As a double, 0.1f is about 0.1000000015, which is greater than the double 0.1. A comparison
    // in double precision would therefore take the transition; rounding the threshold to float
    // makes the two sides equal.
    animator->setFloat("Velocity Z", 0.1f); // "Velocity Z > 0.1" does not hold.
    frames(1);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    animator->setFloat("Velocity Z", 0.11f);
    frames(1);
    EXPECT_EQ(animator->currentStateName(), "Run");
}

TEST_F(AnimationSystemTest, AnExitTimeTransitionWaitsForTheClipToEnd) {
    animator->setTrigger("WeaponUnsheathTrigger");
    frames(16); // The 0.8 s clip has just played out.
    EXPECT_EQ(animator->currentStateName(), "Unsheath");
    // Frame 16 brings the clip to 16 * 0.05 = 0.8 s, but transitions are tested before the clip
    // advances, so only frame 17 sees that it has ended. That same frame also gives Idle its first
    // step.
    frames(1);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_NEAR(animator->stateTime(), kDt, 1e-9);
}

TEST_F(AnimationSystemTest, PlaybackSpeedScalesClipTime) {
    animator->setSpeed(2);
    animator->setTrigger("WeaponUnsheathTrigger");
    // At speed 2 each frame moves the clip by 0.1 s, so eight frames play the 0.8 s clip. The exit
    // again comes one frame after the end is reached.
    frames(8);
    EXPECT_EQ(animator->currentStateName(), "Unsheath");
    frames(1);
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(AnimationSystemTest, AnEventCallsItsOperationAtItsTimeOnce) {
    auto& second = knight->addComponent<EventProbe>(); // Every receiver on the object is called.
    animator->setTrigger("WeaponUnsheathTrigger");
    frames(7); // 0.35 s into the clip: the event at 0.4 s has not come.
    EXPECT_TRUE(probe->calls["WeaponSwitch"].empty());
    frames(1);
    ASSERT_EQ(probe->calls["WeaponSwitch"].size(), 1u);
    // The eighth frame brings the clip to 0.4 s. Game time and clip time agree here because the
    // trigger was set before the first frame and the speed is 1.
    EXPECT_NEAR(probe->calls["WeaponSwitch"][0], 8 * kDt, 1e-9);
    frames(30); // The rest of the clip, then Idle, which has no events.
    EXPECT_EQ(probe->calls["WeaponSwitch"].size(), 1u);
    EXPECT_EQ(second.calls["WeaponSwitch"].size(), 1u);
    EXPECT_FALSE(rt->log().contains("has no receiver"));
}

TEST_F(AnimationSystemTest, ALoopingClipRaisesItsEventsEveryCycle) {
    animator->setBool("Moving", true);
    animator->setFloat("Velocity Z", 1);
    frames(19);                                  // 0.95 s of the 0.5 s run cycle, from its start.
    EXPECT_EQ(probe->calls["FootL"].size(), 2u); // At 0 and 0.5 s into the state.
    EXPECT_EQ(probe->calls["FootR"].size(), 2u); // At 0.25 and 0.75 s.
    // Frame 20 brings the state to 1 s, exactly two cycles. The event at the start of a cycle is
    // raised by the frame that reaches the boundary, not by the one after it.
    frames(1);
    EXPECT_EQ(probe->calls["FootL"].size(), 3u); // The third cycle begins at 1 s.
}

TEST_F(AnimationSystemTest, AnEventWithoutReceiverIsLogged) {
    // Attack also needs Weapon >= 0; with the default of -1 the trigger would wait and the clip
    // with the event would never start. The probe has no operation called Hit, so nothing on the
    // knight can receive it.
    animator->setInteger("Weapon", 0);
    animator->setTrigger("AttackTrigger");
    frames(5);
    EXPECT_TRUE(rt->log().contains("Animation event 'Hit' on Knight has no receiver"));
}

struct RootMotionCase {
    // Used both in failure messages and, with other characters replaced, as the name of the test,
    // so it must be different for each case.
    const char* name;
    bool rootMotion;
    bool running;
    float speed;
    float expectedDistance; // Along the knight's facing, after ten frames of running.
};

// The fixture already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class AnimationRootMotionTest : public AnimationSystemTest,
                                public testing::WithParamInterface<RootMotionCase> {};

TEST_P(AnimationRootMotionTest, MovesByTheClipVelocityAlongTheFacing) {
    const RootMotionCase& c = GetParam();
    // The knight starts away from the origin and turned by 90 degrees, so motion that ignored its
    // position or its facing would end somewhere else.
    knight->transform().setPosition({2, 0, 3});
    knight->transform().setEulerAngles({0, 90, 0});
    animator->setApplyRootMotion(c.rootMotion);
    animator->setSpeed(c.speed);
    animator->setBool("Moving", c.running);
    // Set in every case, so the Moving flag alone decides whether the knight enters Run or stays
    // in Idle.
    animator->setFloat("Velocity Z", 1);
    frames(10);
    // Ten frames are 0.5 s. The 3.0 expected at full speed is thus 6 units per second, and at
    // speed 0.5 the clip covers half of that, 1.5. The frame that enters Run must count too, or
    // the distance would be a tenth short.
    const Vector3 expected = Vector3(2, 0, 3) + knight->transform().forward() * c.expectedDistance;
    const Vector3 at = knight->transform().position();
    EXPECT_NEAR(at.x, expected.x, 1e-4) << c.name;
    EXPECT_NEAR(at.y, expected.y, 1e-4) << c.name;
    EXPECT_NEAR(at.z, expected.z, 1e-4) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, AnimationRootMotionTest,
                         testing::Values(RootMotionCase{"on, running", true, true, 1, 3.0f},
                                         RootMotionCase{"on, half speed", true, true, 0.5f, 1.5f},
                                         RootMotionCase{"off, running", false, true, 1, 0},
                                         RootMotionCase{"on, idle clip", true, false, 1, 0}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name, so "on, running" becomes "on__running". The cast is
                             // needed because isalnum is undefined for negative char values.
                             std::string n = info.param.name;
                             for (char& ch : n) {
                                 ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             }
                             return n;
                         });

TEST_F(AnimationSystemTest, ReactivationRestartsAtTheEntryState) {
    animator->setInteger("Weapon", 3);
    animator->setTrigger("WeaponUnsheathTrigger");
    // Leaves the clip at 0.2 s, before its event at 0.4 s. The ten frames below would carry it
    // past the event if the animator kept playing while inactive.
    frames(4);
    knight->setActive(false);
    frames(10); // An inactive animator does not play.
    // Deactivation alone does not reset the state; the restart belongs to the next activation.
    EXPECT_EQ(animator->currentStateName(), "Unsheath");
    EXPECT_TRUE(probe->calls["WeaponSwitch"].empty());
    knight->setActive(true);
    // Read before any frame has run: the restart takes place inside setActive(true).
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_EQ(animator->stateTime(), 0);
    EXPECT_EQ(animator->getInteger("Weapon"), 3); // Parameters are kept.
    // One second is enough to reach the event if the old clip position had survived. The trigger
    // was consumed before, so nothing leads back to Unsheath either.
    frames(20);
    EXPECT_TRUE(probe->calls["WeaponSwitch"].empty());
}

TEST_F(AnimationSystemTest, IKGoalsSetInThePassAreReadableAfterIt) {
    auto& pin = knight->addComponent<HandPin>();
    pin.weight = 1.5f; // Clamped to 1.
    frames(2);
    // The pass runs once per frame, for layer 0, so two frames leave two zeros.
    EXPECT_EQ(pin.layers, (std::vector<int>{0, 0}));
    EXPECT_EQ(animator->getIKPosition(IKGoal::RightHand), Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(animator->getIKPositionWeight(IKGoal::RightHand), 1);
    EXPECT_FLOAT_EQ(animator->getIKRotationWeight(IKGoal::RightHand), 1);
    // Rotations are compared by the angle between them, since q and -q stand for the same rotation
    // and the components may carry rounding.
    EXPECT_LT(angle(animator->getIKRotation(IKGoal::RightHand), Quaternion::euler(0, 90, 0)),
              1e-3f);
    EXPECT_FLOAT_EQ(animator->getIKPositionWeight(IKGoal::LeftHand), 0);

    pin.setEnabled(false); // Goals last one pass: the animation's own hands stand again.
    frames(1);
    EXPECT_EQ(pin.layers.size(), 2u);
    EXPECT_FLOAT_EQ(animator->getIKPositionWeight(IKGoal::RightHand), 0);
}

TEST_F(AnimationSystemTest, HeadLookClampsItsWeightAndHandsItToTheAnimator) {
    auto& head = knight->addComponent<HeadLook>();
    head.setLookAtPosition({0, 1.7f, 5});
    const struct { float set, expected; } cases[] = {{0.4f, 0.4f}, {1.03f, 1.0f}, {-0.03f, 0.0f}};
    for (const auto& c : cases) {
        head.setLookAtWeight(c.set);
        EXPECT_FLOAT_EQ(head.lookAtWeight(), c.expected) << c.set;
    }
    // The last case left the weight at 0, so the sum is 0.6. A stored -0.03 would give 0.57, which
    // the check on the animator below would catch.
    head.setLookAtWeight(head.lookAtWeight() + 0.6f);
    frames(1);
    EXPECT_FLOAT_EQ(animator->lookAtWeight(), 0.6f);
    EXPECT_EQ(animator->lookAtPosition(), Vector3(0, 1.7f, 5));
}

TEST_F(AnimationSystemTest, TriggersAreRecordedForTheFrameTheyWereSetIn) {
    frames(1);
    animator->setTrigger("IdleTrigger"); // Between frames: counts for the frame just run.
    EXPECT_TRUE(animator->wasTriggerFiredLastFrame("IdleTrigger"));
    EXPECT_EQ(animator->triggersFiredLastFrame(), std::vector<std::string>{"IdleTrigger"});
    // The record lasts for one frame only, unlike a trigger itself, which stays set until a
    // transition takes it or it is reset.
    frames(1);
    EXPECT_FALSE(animator->wasTriggerFiredLastFrame("IdleTrigger"));
    EXPECT_TRUE(animator->triggersFiredLastFrame().empty());
}

} // namespace
} // namespace canopy

// The scenario expectations of the animation service, run on a small scene built in code:
// a player whose model carries the knight's animator and a component that fires the idle
// fidget from its per-frame step.

#include "platform/animation/AnimationSystem.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/data/AssetLibrary.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/Runtime.hpp"
#include "support/ScenarioText.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace canopy {
namespace {

// Scripts run against a player whose child model carries the animator and a Fidget component. Each
// case builds that scene anew and hands its script, expected status and message fragment to
// expectScriptCase. Setting Fidget's flag makes the trigger fire inside a frame, during the update
// step, while "call" lines set parameters between frames. A reference to Player also finds the
// animator on its child, so "Player" and "Player/Model:Animator" read the same parameters.
class Fidget : public Component {
public:
    // Exposes the flag to "set" lines in the scripts.
    static void describe(TypeBuilder<Fidget>& t) { t.field("fire", &Fidget::fire); }
    bool fire = false;

protected:
    void onUpdate() override {
        if (fire) {
            // Cleared before firing, so one "set" gives one trigger. With "frames 2" the second
            // frame sets none, which the last-frame case depends on.
            fire = false;
            // Looks on its own object only, so Fidget must sit beside the Animator on Model.
            object().getComponent<Animator>()->setTrigger("IdleTrigger");
        }
    }
};

const TypeRegistration<Fidget> fidget("AnimationTestFidget");

using test::ScriptCase;

class AnimationScenarioTest : public testing::TestWithParam<ScriptCase> {};

TEST_P(AnimationScenarioTest, RunsTheScript) {
    Runtime rt(test::quietOptions());
    rt.addService(std::make_unique<AnimationSystem>(rt));
    AssetLibrary library(CANOPY_TEST_DATA_DIR);
    SceneObject& player = rt.createObject("Player");
    SceneObject& model = rt.createObject("Model", &player);
    // The controller supplies the parameters and states the scripts name, so it is assigned before
    // any frame runs.
    model.addComponent<Animator>().setController(
        library.get<AnimatorController>("animation/knight.json"));
    model.addComponent<Fidget>();
    // Exists but has no Animator, which separates that error from the one for "Tree", a reference
    // that does not resolve.
    rt.createObject("Rock");

    test::expectScriptCase(rt, "animation.scn", GetParam());
}

// "expect fired" asks whether a trigger was set in the last frame, not whether it is still set:
// the first case finds "IdleTrigger" both fired and unset, as the transition consumed it. A "~"
// gives a tolerance: 0.25 matches "0.2 ~0.1" because they differ by 0.05. Status 1 is an unmet
// expectation or an unknown target, while 2 is a value of the wrong form for the parameter's kind,
// or none.
INSTANTIATE_TEST_SUITE_P(
    Scripts, AnimationScenarioTest,
    testing::Values(
        ScriptCase{"FiredAndConsumedInOneFrame",
                   "set Player/Model:AnimationTestFidget.fire true\n"
                   "frames 1\n"
                   "expect fired Player \"IdleTrigger\"\n"
                   "expect param Player \"IdleTrigger\" unset\n" // The transition took it.
                   "expect animstate Player/Model \"Fidget\"\n",
                   0, ""},
        ScriptCase{"ParametersOfEachKind",
                   "call Player/Model:Animator.setFloat \"Velocity Z\" 0.25\n"
                   "call Player/Model:Animator.setBool \"Moving\" true\n"
                   "expect param Player \"Weapon\" -1\n"
                   "expect param Player \"Moving\" true\n"
                   "expect param Player/Model:Animator \"Velocity Z\" 0.25\n"
                   "expect param Player \"Velocity Z\" 0.2 ~0.1\n"
                   "expect param Player \"AttackTrigger\" unset\n"
                   "call Player/Model:Animator.setTrigger \"AttackTrigger\"\n"
                   "expect param Player \"AttackTrigger\" set\n"
                   "expect fired Player \"AttackTrigger\"\n",
                   0, ""},
        ScriptCase{"FiredOnlyCountsTheLastFrame",
                   "set Player/Model:AnimationTestFidget.fire true\n"
                   "frames 2\n"
                   "expect fired Player \"IdleTrigger\"\n",
                   1, "no trigger set in the last frame"},
        ScriptCase{"FiredNamesWhatWasSetInstead",
                   "set Player/Model:AnimationTestFidget.fire true\n"
                   "frames 1\n"
                   "expect fired Player \"AttackTrigger\"\n",
                   1, "only \"IdleTrigger\""},
        ScriptCase{"ParamMismatch", "expect param Player \"Weapon\" 0\n", 1, "found -1"},
        ScriptCase{"FloatOutsideTolerance", "expect param Player \"AnimationSpeed\" 1.00001\n", 1,
                   "found"},
        ScriptCase{"UnknownParameter", "expect param Player \"Nope\" 1\n", 1,
                   "no parameter \"Nope\""},
        ScriptCase{"NoAnimator", "expect fired Rock \"IdleTrigger\"\n", 1, "Rock has no Animator"},
        ScriptCase{"UnresolvedRef", "expect fired Tree \"IdleTrigger\"\n", 1, "did not resolve"},
        ScriptCase{"BoolValueMalformed", "expect param Player \"Moving\" maybe\n", 2,
                   "true or false"},
        ScriptCase{"TriggerValueMalformed", "expect param Player \"IdleTrigger\" true\n", 2,
                   "set or unset"},
        ScriptCase{"MissingValue", "expect param Player \"Moving\"\n", 2, "takes"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace canopy

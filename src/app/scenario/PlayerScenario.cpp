// Scenario expectations for values that are random within a range and for the inverse-
// kinematics goals a character's hands are pinned to:
//
//   expect range REF LOW HIGH              a numeric (int or float) field within [LOW, HIGH]
//   expect paramrange REF "NAME" LOW HIGH  an int or float animator parameter within the same
//   expect ikgoal REF GOAL X,Y,Z [~TOL]    the goal position the last IK pass left
//                                          (default 1e-4)
//   expect ikweight REF GOAL P R           its position and rotation weights, within 1e-6
//
// GOAL is LeftHand, RightHand, LeftFoot or RightFoot. The Animator is found as for
// `expect param`: the REF's own, or the first on its object, or else on its descendants.

#include "app/scenario/AnimatorLookup.hpp"
#include "app/scenario/ScenarioRunner.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/registry/Value.hpp"
#include "platform/scene/SceneObject.hpp"
#include "platform/scene/ValueDisplay.hpp"

#include <cmath>
#include <optional>
#include <string>

namespace canopy {
namespace {

using Args = std::span<const ScenarioToken>;

constexpr double kWeightTolerance = 1e-6;

std::string checkNumber(const ScenarioToken& token, const char* what) {
    return ScenarioContext::readNumber(token) ? "" : std::string(what) + ", got " + token.text;
}

std::optional<IKGoal> goalNamed(const ScenarioToken& token) {
    if (token.quoted) {
        return std::nullopt;
    }
    if (token.text == "LeftHand") {
        return IKGoal::LeftHand;
    }
    if (token.text == "RightHand") {
        return IKGoal::RightHand;
    }
    if (token.text == "LeftFoot") {
        return IKGoal::LeftFoot;
    }
    if (token.text == "RightFoot") {
        return IKGoal::RightFoot;
    }
    return std::nullopt;
}

std::string checkGoal(const ScenarioToken& token) {
    return goalNamed(token)
               ? ""
               : "expected LeftHand, RightHand, LeftFoot or RightFoot, got " + token.text;
}

Check within(double found, Args bounds) {
    const double low = *ScenarioContext::readNumber(bounds[0]);
    const double high = *ScenarioContext::readNumber(bounds[1]);
    Check c;
    c.holds = found >= low && found <= high;
    c.found = toDisplayString(Value(static_cast<float>(found)));
    return c;
}

std::string validateRange(Args args) {
    for (std::size_t i = args.size() - 2; i < args.size(); ++i) {
        if (std::string p = checkNumber(args[i], "expected a number"); !p.empty()) {
            return p;
        }
    }
    return "";
}

Check expectRange(ScenarioContext& ctx, Args args) {
    std::optional<StepResult> error;
    const RefTarget t = ctx.require(args[0], error);
    if (error) {
        return Check::of(error);
    }
    if (!t.field) {
        return Check::failed(args[0].text + " is not a field");
    }
    if (t.value.is<int>()) {
        return within(t.value.as<int>(), args.subspan(1));
    }
    if (t.value.is<float>()) {
        return within(t.value.as<float>(), args.subspan(1));
    }
    return Check::failed(args[0].text + " is not a number: " + toDisplayString(t.value));
}

Check expectParamRange(ScenarioContext& ctx, Args args) {
    std::optional<Check> problem;
    Animator* a = animatorOf(ctx, args[0], problem);
    if (!a) {
        return *problem;
    }
    const std::string& name = args[1].text;
    const auto kind = a->parameterKind(name);
    if (kind == AnimatorParameterKind::Int) {
        return within(a->getInteger(name), args.subspan(2));
    }
    if (kind == AnimatorParameterKind::Float) {
        return within(a->getFloat(name), args.subspan(2));
    }
    return Check::failed("the Animator of " + args[0].text + " has no int or float parameter \"" +
                         name + "\"");
}

std::string validateIkGoal(Args args) {
    if (std::string p = checkGoal(args[1]); !p.empty()) {
        return p;
    }
    if (!ScenarioContext::readVector3(args[2])) {
        return "expected x,y,z, got " + args[2].text;
    }
    std::string problem;
    ScenarioContext::toleranceAt(args, 3, 1e-4, problem);
    return problem;
}

Check expectIkGoal(ScenarioContext& ctx, Args args) {
    std::optional<Check> problem;
    Animator* a = animatorOf(ctx, args[0], problem);
    if (!a) {
        return *problem;
    }
    std::string why;
    const double tolerance = ScenarioContext::toleranceAt(args, 3, 1e-4, why);
    const Vector3 expected = *ScenarioContext::readVector3(args[2]);
    const Vector3 found = a->getIKPosition(*goalNamed(args[1]));
    Check c;
    c.holds = std::fabs(found.x - expected.x) <= tolerance &&
              std::fabs(found.y - expected.y) <= tolerance &&
              std::fabs(found.z - expected.z) <= tolerance;
    c.found = toDisplayString(Value(found));
    return c;
}

std::string validateIkWeight(Args args) {
    if (std::string p = checkGoal(args[1]); !p.empty()) {
        return p;
    }
    for (std::size_t i = 2; i < 4; ++i) {
        if (std::string p = checkNumber(args[i], "expected a weight"); !p.empty()) {
            return p;
        }
    }
    return "";
}

Check expectIkWeight(ScenarioContext& ctx, Args args) {
    std::optional<Check> problem;
    Animator* a = animatorOf(ctx, args[0], problem);
    if (!a) {
        return *problem;
    }
    const IKGoal goal = *goalNamed(args[1]);
    const double position = a->getIKPositionWeight(goal);
    const double rotation = a->getIKRotationWeight(goal);
    Check c;
    c.holds = std::fabs(position - *ScenarioContext::readNumber(args[2])) <= kWeightTolerance &&
              std::fabs(rotation - *ScenarioContext::readNumber(args[3])) <= kWeightTolerance;
    c.found = toDisplayString(Value(static_cast<float>(position))) + " " +
              toDisplayString(Value(static_cast<float>(rotation)));
    return c;
}

const ScenarioRegistration registration([](ScenarioExtensions& x) {
    x.addExpectation("range", {3, 3, expectRange, validateRange});
    x.addExpectation("paramrange", {4, 4, expectParamRange, validateRange});
    x.addExpectation("ikgoal", {3, 4, expectIkGoal, validateIkGoal});
    x.addExpectation("ikweight", {4, 4, expectIkWeight, validateIkWeight});
});

} // namespace
} // namespace canopy

// Scenario expectations of the animation service:
//
//   expect fired REF "NAME"              the trigger NAME was set during the last frame
//   expect param REF "NAME" VALUE [~TOL] a parameter: true/false, a whole number, a number
//                                        (within 1e-6 unless ~TOL), or set/unset (triggers)
//   expect animstate REF "STATE"         the state the animator plays
//
// REF names an object or a component; the Animator is the first one on its object, or
// else on the object's descendants (a character's animator often sits on its model).

#include "app/scenario/AnimatorLookup.hpp"
#include "app/scenario/ScenarioRunner.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/scene/SceneObject.hpp"

#include <cmath>

namespace canopy {
namespace {

Check expectFired(ScenarioContext& ctx, std::span<const ScenarioToken> args) {
    std::optional<Check> problem;
    Animator* a = animatorOf(ctx, args[0], problem);
    if (!a) {
        return *problem;
    }
    Check c;
    c.holds = a->wasTriggerFiredLastFrame(args[1].text);
    if (!c.holds) {
        std::string fired;
        for (const std::string& name : a->triggersFiredLastFrame()) {
            fired += (fired.empty() ? "\"" : ", \"") + name + "\"";
        }
        c.found = fired.empty() ? "no trigger set in the last frame"
                                : "only " + fired + " set in the last frame";
    }
    return c;
}

Check expectTrigger(const Animator& a, const std::string& name, const ScenarioToken& value) {
    if (value.quoted || (value.text != "set" && value.text != "unset")) {
        return Check::malformed("trigger \"" + name + "\" is expected set or unset, got " +
                                value.text);
    }
    Check c;
    const bool set = a.isTriggerSet(name);
    c.holds = set == (value.text == "set");
    c.found = set ? "set" : "unset";
    return c;
}

Check expectParam(ScenarioContext& ctx, std::span<const ScenarioToken> args) {
    std::optional<Check> problem;
    Animator* a = animatorOf(ctx, args[0], problem);
    if (!a) {
        return *problem;
    }
    const std::string& name = args[1].text;
    const auto kind = a->parameterKind(name);
    if (!kind) {
        return Check::failed("the Animator of " + args[0].text + " has no parameter \"" + name +
                             "\"");
    }
    if (*kind == AnimatorParameterKind::Trigger) {
        if (args.size() > 3) {
            return Check::malformed("a trigger takes no tolerance");
        }
        return expectTrigger(*a, name, args[2]);
    }
    const FieldType type = *kind == AnimatorParameterKind::Bool  ? FieldType(ValueKind::Bool)
                           : *kind == AnimatorParameterKind::Int ? FieldType(ValueKind::Int)
                                                                 : FieldType(ValueKind::Float);
    std::string why;
    const auto expected = ctx.parseValue(args[2], type, why);
    if (!expected) {
        return Check::malformed("parameter \"" + name + "\": " + why);
    }
    const double tolerance = ScenarioContext::toleranceAt(args, 3, 1e-6, why);
    if (!why.empty() || (args.size() > 3 && *kind != AnimatorParameterKind::Float)) {
        return Check::malformed("a tolerance is written ~NUMBER, for float parameters");
    }
    Check c;
    switch (*kind) {
    case AnimatorParameterKind::Bool:
        c.holds = a->getBool(name) == expected->as<bool>();
        c.found = a->getBool(name) ? "true" : "false";
        break;
    case AnimatorParameterKind::Int:
        c.holds = a->getInteger(name) == expected->as<int>();
        c.found = std::to_string(a->getInteger(name));
        break;
    default:
        c.holds = std::fabs(a->getFloat(name) - expected->as<float>()) <= tolerance;
        c.found = toDisplayString(Value(a->getFloat(name)));
        break;
    }
    return c;
}

Check expectState(ScenarioContext& ctx, std::span<const ScenarioToken> args) {
    std::optional<Check> problem;
    Animator* a = animatorOf(ctx, args[0], problem);
    if (!a) {
        return *problem;
    }
    Check c;
    const std::string playing = a->currentStateName();
    c.holds = playing == args[1].text;
    c.found = playing.empty() ? "no state" : "\"" + playing + "\"";
    return c;
}

const ScenarioRegistration registration([](ScenarioExtensions& x) {
    x.addExpectation("fired", {2, 2, expectFired});
    x.addExpectation("param", {3, 4, expectParam});
    x.addExpectation("animstate", {2, 2, expectState});
});

} // namespace
} // namespace canopy

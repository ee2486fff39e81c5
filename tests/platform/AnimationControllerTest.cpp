// The controller file: a good one reads into the states, events and transitions the
// animator plays, and every kind of bad line fails the load with the field and entry named.

#include "platform/animation/AnimatorController.hpp"
#include "platform/data/AssetLibrary.hpp"
#include "platform/data/SceneDocument.hpp"
#include "platform/registry/TypeRegistry.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace canopy {
namespace {

// Controllers are read by two routes: knight.json through the asset library, and inline JSON
// through load, which fills the fields and then runs onLoaded. The knight test looks up states and
// parameters by name but picks transitions by fixed position, so it depends on their order. The
// parameterised test feeds one faulty controller at a time and requires a LoadError whose message
// holds both the entry and the problem.
TEST(AnimationControllerTest, ReadsTheKnightController) {
    AssetLibrary library(CANOPY_TEST_DATA_DIR);
    const auto knight = library.get<AnimatorController>("animation/knight.json");

    ASSERT_EQ(knight->entryState(), knight->findState("Idle"));
    const AnimatorParameterSpec* weapon = knight->findParameter("Weapon");
    // A fatal check, because the next lines dereference the pointer.
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->kind, AnimatorParameterKind::Int);
    EXPECT_EQ(weapon->defaultValue, -1);
    ASSERT_NE(knight->findParameter("Velocity Z"), nullptr); // Names may hold spaces.

    // findState gives a signed index, as a controller without states has entry -1, so it is cast
    // before indexing the list.
    const AnimatorStateSpec& run = knight->states()[std::size_t(knight->findState("Run"))];
    EXPECT_TRUE(run.loop);
    EXPECT_DOUBLE_EQ(run.length, 0.5);
    EXPECT_EQ(run.rootVelocity, Vector3(0, 0, 6));
    // Stops the test before events[1] is read from a shorter list.
    ASSERT_EQ(run.events.size(), 2u);
    EXPECT_EQ(run.events[1].operation, "FootR");
    // Event times use the clip's own scale, not a fraction of it: 0.25 is halfway through this
    // clip of length 0.5.
    EXPECT_DOUBLE_EQ(run.events[1].time, 0.25);

    // Positions 9, 0 and 3 are tied to the knight controller's transition list. Adding or moving a
    // transition ahead of them means updating these numbers.
    const auto& toRun = knight->transitions()[9];
    EXPECT_EQ(toRun.from, knight->findState("Idle"));
    EXPECT_EQ(toRun.to, knight->findState("Run"));
    EXPECT_FALSE(toRun.atEnd);
    ASSERT_EQ(toRun.conditions.size(), 2u);
    EXPECT_EQ(toRun.conditions[0].op, AnimatorConditionOp::IsSet);
    EXPECT_EQ(toRun.conditions[1].parameter, "Velocity Z");
    EXPECT_EQ(toRun.conditions[1].op, AnimatorConditionOp::Greater);
    // A transition open to all states carries this marker in place of a state index.
    EXPECT_EQ(knight->transitions()[0].from, AnimatorTransitionSpec::kAnyState);
    EXPECT_TRUE(knight->transitions()[3].atEnd);
}

/// Reads a controller from the fields of a data-asset file, as the asset library does.
void load(AnimatorController& controller, const std::string& fields) {
    AssetLibrary library(CANOPY_TEST_DATA_DIR);
    // The registered type description tells readAssetFields which fields it may fill, so
    // AnimatorController must be registered by the time this runs.
    const TypeInfo* type = TypeRegistry::global().find<AnimatorController>();
    readAssetFields(controller, *type, nlohmann::json::parse(fields), "controller.json", library);
    // Comes last, once the fields are in place. Nothing is caught here, so a LoadError from either
    // step reaches the calling test.
    controller.onLoaded();
}

// Leaving out states, transitions and entry is valid. The entry state is then -1 instead of a load
// failure.
TEST(AnimationControllerTest, AControllerWithoutStatesOnlyHoldsParameters) {
    AnimatorController c;
    load(c, R"({"parameters": ["bool isDead", "trigger isHit"]})");
    EXPECT_EQ(c.entryState(), -1);
    EXPECT_EQ(c.parameters().size(), 2u);
}

// One faulty controller and the two message fragments it must produce. Both have to appear, so a
// right complaint about the wrong entry still fails.
struct BadController {
    const char* fields;
    const char* where;   // The entry the message names.
    const char* problem; // A part of the message.
};

class AnimationControllerBadLineTest : public testing::TestWithParam<BadController> {};

TEST_P(AnimationControllerBadLineTest, FailsTheLoadNamingTheEntry) {
    AnimatorController c;
    try {
        load(c, GetParam().fields);
        // Reached only if the load succeeds. Exceptions other than LoadError pass the handler
        // below and are reported by the test framework as failures.
        FAIL() << "loaded";
    } catch (const LoadError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find(GetParam().where), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().problem), std::string::npos) << message;
    }
}

// Entry numbers count from 0, and a duplicate is blamed on the later entry: "Idle 1" then "Idle 2"
// names states[1]. Parameter names must be unique across kinds, so "bool Moving" clashes with "int
// Moving". The event at 0.6 fails because its clip lasts 0.5. Cases about transitions declare the
// states and parameters they need, so that only the intended fault remains. The last case has no
// array to index, so its message names the type and field.
INSTANTIATE_TEST_SUITE_P(
    Lines, AnimationControllerBadLineTest,
    testing::Values(
        BadController{R"({"parameters": ["vector Aim"]})", "parameters[0]",
                      "unknown parameter kind"},
        BadController{R"({"parameters": ["bool Moving", "int Moving"]})", "parameters[1]", "twice"},
        BadController{R"({"parameters": ["int Weapon = 1.5"]})", "parameters[0]", "whole number"},
        BadController{R"({"parameters": ["bool Moving = yes"]})", "parameters[0]", "true or false"},
        BadController{R"({"parameters": ["trigger Hit = true"]})", "parameters[0]", "no default"},
        BadController{R"({"states": ["Idle"]})", "states[0]", "expected NAME LENGTH"},
        BadController{R"({"states": ["Idle 0"]})", "states[0]", "above 0"},
        BadController{R"({"states": ["Idle 1 looping"]})", "states[0]", "unexpected \"looping\""},
        BadController{R"({"states": ["Draw 0.5 event 0.6 WeaponSwitch"]})", "states[0]",
                      "outside the clip"},
        BadController{R"({"states": ["Run 1 root 0 0"]})", "states[0]", "unexpected \"root\""},
        BadController{R"({"states": ["Idle 1", "Idle 2"]})", "states[1]", "twice"},
        BadController{R"({"states": ["Idle 1"], "entry": "Run"})", "entry", "no state \"Run\""},
        BadController{R"({"states": ["Idle 1"], "transitions": ["Idle Run"]})", "transitions[0]",
                      "FROM -> TO"},
        BadController{R"({"states": ["Idle 1"], "transitions": ["Idle -> Run at end"]})",
                      "transitions[0]", "no state \"Run\""},
        BadController{R"({"states": ["Idle 1", "Run 1"], "transitions": ["Idle -> Run"]})",
                      "transitions[0]", "\"at end\" or a condition"},
        BadController{R"({"states": ["Idle 1", "Run 1"], "transitions": ["Idle -> Run soon"]})",
                      "transitions[0]", "after the target state"},
        BadController{
            R"({"states": ["Idle 1", "Run 1"], "transitions": ["Idle -> Run when Moving"]})",
            "transitions[0]", "no parameter \"Moving\""},
        BadController{
            R"({"parameters": ["float Speed"], "states": ["Idle 1", "Run 1"], "transitions": ["Idle -> Run when Speed"]})",
            "transitions[0]", "needs a comparison"},
        BadController{
            R"({"parameters": ["bool Moving"], "states": ["Idle 1", "Run 1"], "transitions": ["Idle -> Run when Moving > 0"]})",
            "transitions[0]", "== or !="},
        BadController{
            R"({"parameters": ["trigger Go"], "states": ["Idle 1", "Run 1"], "transitions": ["Idle -> Run when !Go"]})",
            "transitions[0]", "by its name alone"},
        BadController{
            R"({"parameters": ["int Weapon"], "states": ["Idle 1", "Run 1"], "transitions": ["Idle -> Run when Weapon == 0.5"]})",
            "transitions[0]", "whole number"},
        BadController{
            R"({"parameters": ["bool A"], "states": ["Idle 1", "Run 1"], "transitions": ["Idle -> Run when A && "]})",
            "transitions[0]", "empty condition"},
        BadController{R"({"states": "Idle 1"})", "AnimatorController.states",
                      "expected an array"}));

} // namespace
} // namespace canopy

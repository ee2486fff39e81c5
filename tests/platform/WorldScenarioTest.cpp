// The world commands of the scenario runner on a small runtime over the test data: spawning
// templates, the errors that fail a line (exit 1) and the malformed lines refused before
// anything runs (exit 2). The scenario files world_*.scn run the rest on real scenes.

#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/Runtime.hpp"
#include "support/ScenarioText.hpp"

#include <gtest/gtest.h>

#include <string>

namespace canopy {
namespace {

/// A component with a required reference, as a template may leave it for its placer to set.
class Needy : public Component {
public:
    // Marking the field as required is what makes a copy with an empty target get refused, with
    // the field named in the error as WorldTestNeedy.target.
    static void describe(TypeBuilder<Needy>& t) { t.requiredFields<&Needy::target>(); }
    Ref<SceneObject> target;
};

// Scripts and expected reports use this registered name, not the C++ class name, so renaming it
// means changing them and the test data together.
const TypeRegistration<Needy> needy("WorldTestNeedy");

using test::ScriptCase;

// Holds no state of its own: each case builds its own runtime in the test body. The name of a case
// becomes part of the test's name, so it must be unique within its suite and in a form that gtest
// accepts.
class WorldScenarioTest : public testing::TestWithParam<ScriptCase> {};

// Checks the exit status and a part of the report for each script. A passing case gives an empty
// part, which is found in any text, so its report is not really compared.
TEST_P(WorldScenarioTest, RunsTheScript) {
    RuntimeOptions o;
    // Relative template paths in the scripts start from here. The load cases also join this macro
    // to their text, so it has to be a string literal.
    o.assetDir = CANOPY_TEST_DATA_DIR;
    o.echoLog = false;
    Runtime rt(o);
    // The scripts count on this position. It is 5 from the origin, which gives the "found distance
    // 5" reports, and it lies straight along +z, so an unturned crate at the origin faces it.
    rt.createObject("Post").transform().setPosition({0, 0, 5});
    // No file of this name is read; it only labels the script text, and errors quote it with a
    // line number, as in world.scn:2.
    test::expectScriptCase(rt, "world.scn", GetParam());
    if (GetParam().status == 2) {
        // Refused before the first line ran.
        EXPECT_EQ(rt.find("Early"), nullptr);
    }
}

// Scripts that spawn templates, then check the copy or expect the spawn to fail. A yaw of 90 turns
// the forward direction from +z to +x, hence 1,0,0, while the lid stays one unit above the box at
// 1,3,3 because turning about the vertical does not move it. In RefusedAtActivation the first copy
// has its target set before it is activated and passes; the second keeps the template's name
// Later, has no target, and fails on the sixth line, which the expected report names.
INSTANTIATE_TEST_SUITE_P(
    Spawn, WorldScenarioTest,
    testing::Values(
        ScriptCase{"AtItsPoseAndRenamed",
                   "spawn templates/world/crate.json 1,2,3 90 as Box\n"
                   "expect near Box 1,2,3 0\n"
                   "expect yaw Box 90\n"
                   "expect forward Box 1,0,0\n"
                   "expect near Box/Lid 1,3,3 1e-5\n"
                   "expect picture Box pictures/plank.json\n"
                   "expect count Renderer 1\n",
                   0, ""},
        ScriptCase{"KeepsTheTemplateNameAndFacesZ",
                   "spawn templates/world/crate.json 0,0,0\n"
                   "spawn templates/world/crate.json 4,0,0 as Second\n"
                   "expect yaw Crate 0\n"
                   "expect facing Crate Post\n"
                   "expect active Second\n"
                   "expect count Renderer 2\n",
                   0, ""},
        ScriptCase{"SavedInactiveWaitsForActivation",
                   "spawn templates/world/sleeper.json 0,0,0 as Nap\n"
                   "expect inactive Nap\n"
                   "activate Nap\n"
                   "expect active Nap\n"
                   "deactivate Nap\n"
                   "expect selfactive Nap\n",
                   1, "found not active by its own flag"},
        ScriptCase{"MissingTemplate", "spawn templates/world/nothing.json 0,0,0\n", 1,
                   "templates/world/nothing.json"},
        ScriptCase{"BrokenTemplate", "spawn templates/world/broken.json 0,0,0\n", 1,
                   "Renderer.size"},
        ScriptCase{"NotATemplate", "spawn config/numbers.json 0,0,0\n", 1, "config/numbers.json"},
        ScriptCase{
            "RefusedCopy", "spawn templates/world/refused.json 0,0,0\n", 1,
            "Refused was refused: templates/world/refused.json: Refused:WorldTestNeedy.target"},
        ScriptCase{"RefusedAtActivation",
                   "spawn templates/world/refusedLater.json 0,0,0 as Set\n"
                   "set Set:WorldTestNeedy.target Post\n"
                   "activate Set\n"
                   "expect active Set\n"
                   "spawn templates/world/refusedLater.json 0,0,0\n"
                   "activate Later\n",
                   1, "world.scn:6: expectation failed\n  activate Later\n  Later was refused"}),
    [](const auto& info) { return std::string(info.param.name); });

// Well-formed lines that fail only when they run, so the status is 1 and not 2. Post is exactly 5
// from the origin: that is beyond 4.9, so near fails, and it is not more than 5, so far fails as
// well. The point 0,-3,5 shares Post's x and z, which leaves no horizontal direction to face. A
// scale of 1 misses 1.01 by 0.01, ten times the tolerance given. No crate is spawned in
// CountFails, so no Renderer is live.
INSTANTIATE_TEST_SUITE_P(
    FailedLines, WorldScenarioTest,
    testing::Values(
        ScriptCase{"LoadFileMissingRequiredReference",
                   "load " CANOPY_TEST_DATA_DIR "/scenes/needy.json\n", 1,
                   "needy.json: Hungry:WorldTestNeedy.target"},
        ScriptCase{"LoadBrokenFile", "load " CANOPY_TEST_DATA_DIR "/scenes/broken.json\n", 1,
                   "scenes/broken.json"},
        ScriptCase{"LoadMissingFile", "load nowhere/none.json\n", 1,
                   "no scene file nowhere/none.json"},
        ScriptCase{"PlaceUnresolved", "place Nowhere 1,2,3\n", 1, "did not resolve"},
        ScriptCase{"SetlistOfAPlainField",
                   "spawn templates/world/crate.json 0,0,0\n"
                   "setlist Crate:Renderer.size 1,1,1\n",
                   1, "is not a list field"},
        ScriptCase{"PictureWithoutRenderer", "expect picture Post none\n", 1, "has no Renderer"},
        ScriptCase{"FacingStraightDown", "expect facing Post 0,-3,5\n", 1,
                   "straight above or below"},
        ScriptCase{"NearFails", "expect near Post 0,0,0 4.9\n", 1, "found distance 5"},
        ScriptCase{"FarFails", "expect far Post 0,0,0 5\n", 1, "found distance 5"},
        ScriptCase{"YawFails", "expect yaw Post 0.5\n", 1, "found yaw 0"},
        ScriptCase{"ScaleFails", "expect scale Post 1,1,1.01 ~0.001\n", 1, "found (1, 1, 1)"},
        ScriptCase{"CountFails", "expect count Renderer 1\n", 1, "found 0 live"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each line below follows "spawn ... as Early", so a status of 2 shows the check ran first.
INSTANTIATE_TEST_SUITE_P(
    Malformed, WorldScenarioTest,
    testing::Values(
        ScriptCase{"SpawnShortPoint", "spawn templates/world/crate.json 1,2\n", 2,
                   "world.scn:1: spawn: expected x,y,z, got 1,2"},
        ScriptCase{"SpawnWordForYaw",
                   "spawn templates/world/crate.json 0,0,0 as Early\n"
                   "spawn templates/world/crate.json 1,2,3 north\n",
                   2, "world.scn:2: spawn: expected a yaw"},
        ScriptCase{"SpawnAsWithoutName", "spawn templates/world/crate.json 1,2,3 as\n", 2,
                   "spawn TEMPLATE X,Y,Z [YAW] [as NAME]"},
        ScriptCase{"SpawnTooMany", "spawn templates/world/crate.json 1,2,3 45 as A B\n", 2,
                   "spawn takes 2 to 5"},
        ScriptCase{"SpawnNoPoint", "spawn templates/world/crate.json\n", 2, "spawn takes 2 to 5"},
        ScriptCase{"PlaceNan",
                   "spawn templates/world/crate.json 0,0,0 as Early\n"
                   "place Early 1,2,nan\n",
                   2, "world.scn:2: place: expected x,y,z"},
        ScriptCase{"PlaceInfiniteYaw", "place Post 1,2,3 inf\n", 2, "expected a yaw"},
        ScriptCase{"PlaceHugeCoordinate", "place Post 1e300,0,0\n", 2, "expected x,y,z"},
        ScriptCase{"NearShortPoint", "expect near Post 1,2 3\n", 2, "expected x,y,z or a REF"},
        ScriptCase{"NearNegativeRadius", "expect near Post Post -1\n", 2, "expected a distance"},
        ScriptCase{"FarWithoutRadius", "expect far Post 0,0,0\n", 2, "expect far takes 3"},
        ScriptCase{"CountUnknownType", "expect count Nope 1\n", 2, "no component type named Nope"},
        ScriptCase{"CountNegative", "expect count Renderer -1\n", 2, "expected a count"},
        ScriptCase{"CountFraction", "expect count Renderer 1.5\n", 2, "expected a count"},
        ScriptCase{"FacingBeyond180", "expect facing Post 1,2,3 200\n", 2, "degrees from 0 to 180"},
        ScriptCase{"ScaleToleranceWithoutTilde", "expect scale Post 1,1,1 0.1\n", 2,
                   "a tolerance is written ~NUMBER"},
        ScriptCase{"ScaleNegativeTolerance", "expect scale Post 1,1,1 ~-1\n", 2,
                   "a tolerance is written ~NUMBER"},
        ScriptCase{"ForwardShortVector", "expect forward Post 1,1\n", 2, "expected x,y,z"},
        ScriptCase{"YawWord", "expect yaw Post ninety\n", 2, "expected degrees"},
        ScriptCase{"YawNanTolerance", "expect yaw Post 90 ~nan\n", 2, "~NUMBER"},
        ScriptCase{"PictureWithoutPath", "expect picture Post\n", 2, "expect picture takes 2"},
        ScriptCase{"SetlistWithoutField", "setlist\n", 2, "setlist takes 1"},
        ScriptCase{"ActivateWithoutRef", "activate\n", 2, "activate takes 1"},
        ScriptCase{"DeactivateTwoRefs", "deactivate Post Post\n", 2, "deactivate takes 1"}),
    [](const auto& info) { return std::string(info.param.name); });

// Calls the check directly, with no runtime to resolve names. The first script passes although
// nothing in it creates B, so only the form of the lines is judged here.
TEST(ScenarioTextCheck, ValidatesWithoutARuntime) {
    std::string report;
    EXPECT_EQ(checkScenarioText("ok.scn",
                                "spawn templates/a.json 1,2,3 45 as A\n"
                                "place A 0,0,0\n"
                                "expect near A B 2\n",
                                report),
              0)
        << report;
    EXPECT_EQ(checkScenarioText("bad.scn", "frames 1\nexpect yaw A x\n", report), 2);
    EXPECT_NE(report.find("bad.scn:2:"), std::string::npos) << report;
    // The quote opens and the line ends before it closes. Each search includes the file name
    // passed to its own call, so text from an earlier report cannot satisfy it.
    EXPECT_EQ(checkScenarioText("open.scn", "expect log \"unclosed\n", report), 2);
    EXPECT_NE(report.find("open.scn:1:"), std::string::npos) << report;
}

} // namespace
} // namespace canopy

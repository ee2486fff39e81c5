// Scene faults of the missions and actors are refused when the scene loads, or when a copy is
// first activated, with the file, the object path and what is missing; nothing of the scene
// runs. Each case is a small scene beside the game's templates.

#include "support/GameSceneFaults.hpp"

#include <gtest/gtest.h>

#include <string>

namespace canopy::test {
namespace {

// Builds a small scene around one deliberate fault, loads it through runFaultyScene and expects
// status 1 with a report that contains a given text. A FaultCase carries the pieces, and a single
// parameterized test runs them all, so a new fault needs a new table entry and no new code. The
// entries come in three groups, for missions, actors and levels. A fault is normally met while the
// scene loads; a case with a script instead loads a sound scene and meets its fault when the
// script activates a copy.
struct FaultCase {
    // Becomes the last part of the test's name through the lambda that closes each group, so it
    // must be unique within its group and hold nothing but letters, digits and underscores, as
    // GoogleTest requires.
    const char* name;
    const char* objects; // The scene's objects, or empty for a script-only case.
    const char* script;  // Lines run after the scene loaded.
    const char* report;  // What the refusal must say.
};

class SceneFaultTest : public testing::TestWithParam<FaultCase> {};

TEST_P(SceneFaultTest, IsRefusedNamingTheObjectAndField) {
    // The comma is added just when the case brings objects, since JSON allows no trailing one.
    // With empty objects the text is { "objects": [ { "name": "Ground" } ] }; otherwise the case's
    // text follows Ground and may itself hold several objects parted by commas. Ground is there in
    // either case, as a target for references that merely have to be set.
    const std::string scene = std::string(R"({ "objects": [ { "name": "Ground" } )") +
                              (*GetParam().objects ? ", " : "") + GetParam().objects + " ] }";
    const FaultRun run = runFaultyScene(scene, GetParam().script, "canopy-faults-");
    EXPECT_EQ(run.status, 1) << run.report;
    // The expected text may stand anywhere in the report, so a case can leave out the file name or
    // stop early, as "startindex 2 is beyond" does. Changing the wording of a message in the game
    // breaks the matching cases here.
    EXPECT_NE(run.report.find(GetParam().report), std::string::npos) << run.report;
}

// Fields other than the faulty one are filled, often with Ground, so that the report names the
// intended fault and not an earlier one. Elements count from 0: in ["Ground", null] the hole is
// element 1, and a startindex of 2 is beyond a list of one. The two conversation cases differ in a
// similar way: the first has its line as a child but without an AudioSource, while the second
// gives the line an AudioSource but places it beside Talk, which leaves Talk with no child.
INSTANTIATE_TEST_SUITE_P(
    Missions, SceneFaultTest,
    testing::Values(
        FaultCase{"BannerWithoutLabel",
                  R"({ "name": "Goal", "components": [ { "type": "showObjective" } ] })", "",
                  "faulty.json: Goal:showObjective.objectiveText: is required but not set"},
        FaultCase{"DestinationListWithAHole",
                  R"({ "name": "M", "components": [ { "type": "DestinationManager",
                       "fields": { "dest": ["Ground", null] } } ] })",
                  "", "M:DestinationManager.dest: element 1 is required but not set"},
        FaultCase{"DestinationsStartBeyondTheList",
                  R"({ "name": "M", "components": [ { "type": "DestinationManager",
                       "fields": { "dest": ["Ground"], "startindex": 2 } } ] })",
                  "", "M:DestinationManager: DestinationManager.startindex 2 is beyond"},
        FaultCase{"WavesStartBeyondTheirGroups",
                  R"({ "name": "W", "components": [ { "type": "EnemyCOunter",
                       "fields": { "CounterText": "W", "InsEnemy": [], "startindex": 1 } },
                       { "type": "Text" } ] })",
                  "", "W:EnemyCOunter: EnemyCOunter.startindex 1 is beyond"},
        FaultCase{"CountersWithoutTheirLabels",
                  R"({ "template": "templates/missions/mission.json", "name": "Mission",
                       "active": true })",
                  "", "Mission:CounterManager.treeCounterText: is required but not set"},
        FaultCase{"ConversationLineWithoutSound",
                  R"({ "name": "Talk", "components": [ { "type": "ConversationManager",
                       "fields": { "convoText": "Talk/Line", "convoPanel": "Ground",
                                   "UiPanel": "Ground", "MissionText": "Ground" } } ],
                       "children": [ { "name": "Line", "components": [ { "type": "Text" } ] } ] })",
                  "", "Talk:ConversationManager: convoText Talk/Line has no AudioSource"},
        FaultCase{
            "ConversationWithoutAChildToReveal",
            R"({ "name": "Talk", "components": [ { "type": "ConversationManagerDestroyable",
                       "fields": { "convoText": "Line", "convoPanel": "Ground",
                                   "UiPanel": "Ground", "MissionText": "Ground" } } ] }, )"
            R"({ "name": "Line", "components": [ { "type": "Text" }, { "type": "AudioSource" } ] })",
            "", "Talk:ConversationManagerDestroyable: needs a first child"},
        FaultCase{"PlayerControllerWithoutItsPanel",
                  R"({ "name": "Mission", "components": [
                       { "type": "PlayerController", "fields": {
                         "Bridge": "Ground", "camp": "Ground", "TreeCounterPanel": "Ground",
                         "StoneCounterPanel": "Ground", "enemyCounterPanel": "Ground",
                         "missionText": "Line", "pickupTransmission": "Pic",
                         "pickupKnife": "Pic", "pickupAxe": "Pic" } } ] },
                       { "name": "Pic", "components": [ { "type": "Image" } ] }, )"
                  R"({ "name": "Line", "components": [ { "type": "Text" } ] })",
                  "", "Mission:PlayerController.Panel: is required but not set"}),
    [](const testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

// Cases built on a template break it through overrides, either by setting a reference to null or,
// for the shot, by naming a template whose root has no Rigidbody. The two Stone cases are a pair:
// one has a Renderer but no child, the other a child but no Renderer, so neither check can hide
// behind the other. RunnerActivatedWithoutATarget has no objects of its own; its script spawns a
// runner and then activates it, and the missing target is reported at that second step. Foe and
// Stone may name themselves in a field because they carry the Image or Slider it needs.
INSTANTIATE_TEST_SUITE_P(
    Actors, SceneFaultTest,
    testing::Values(
        FaultCase{"HealthWithoutTheAi",
                  R"({ "name": "Foe", "components": [ { "type": "CapsuleCollider" },
                       { "type": "CharacterStats", "fields": { "BloodSplash": "Ground",
                         "healthBar": "Foe" } }, { "type": "Image" } ] })",
                  "", "Foe:CharacterStats: needs a EnemyAiController on its object"},
        FaultCase{"EnemyWhoseBarIsOverriddenAway",
                  R"({ "template": "templates/actors/enemy.json", "name": "Foe",
                       "overrides": { ":CharacterStats.healthBar": null } })",
                  "", "Foe:CharacterStats.healthBar: is required but not set"},
        FaultCase{"AiWithoutAnAgent",
                  R"({ "name": "Foe", "components": [ { "type": "Animator" },
                       { "type": "EnemyAiController" } ] })",
                  "", "Foe:EnemyAiController: needs a NavMeshAgent on its object"},
        FaultCase{"SpearWithoutAnEnemy",
                  R"({ "name": "Spear", "components": [ { "type": "WeaponSpear" } ] })", "",
                  "Spear:WeaponSpear: needs a EnemyAiController on its object or a parent"},
        FaultCase{"TreeWithoutItsSlider",
                  R"({ "template": "templates/actors/tree.json", "name": "Tree",
                       "overrides": { ":TreeManager.healthVal": null } })",
                  "", "Tree:TreeManager.healthVal: is required but not set"},
        FaultCase{"StoneWithoutAFirstChild",
                  R"({ "name": "Stone", "components": [ { "type": "Renderer" },
                       { "type": "Slider" }, { "type": "StoneManager", "fields": {
                         "healthVal": "Stone", "brokenStone": "pictures/crackedStone.json",
                         "InstentiateStones": "templates/actors/stonePieces.json" } } ] })",
                  "", "Stone:StoneManager: needs a first child"},
        FaultCase{"StoneWithoutARenderer",
                  R"({ "name": "Stone", "components": [ { "type": "Slider" },
                       { "type": "StoneManager", "fields": { "healthVal": "Stone",
                         "brokenStone": "pictures/crackedStone.json",
                         "InstentiateStones": "templates/actors/stonePieces.json" } } ],
                       "children": [ { "name": "Hit" } ] })",
                  "", "Stone:StoneManager: needs a Renderer on its object"},
        FaultCase{"ShotWithoutABody",
                  R"({ "template": "templates/actors/shooter.json", "name": "Gun",
                       "overrides": { ":shoot.Fire": "templates/zones/Failed.json" } })",
                  "", "shoot.Fire templates/zones/Failed.json has no Rigidbody on its root"},
        FaultCase{"RunnerActivatedWithoutATarget", "",
                  "spawn templates/actors/runner.json 0,0,0 as Runner\nactivate Runner\n",
                  "Runner:runAmazonian.target: is required but not set"},
        FaultCase{"RegistryWithoutItsPlayer",
                  R"({ "name": "Holder", "components": [ { "type": "PlayerInstanceManager" } ] })",
                  "", "Holder:PlayerInstanceManager.palyer: is required but not set"}),
    [](const testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

// Both lists need ten entries, one for each level, and the messages count elements from 0 but
// levels from 1: nine groups lack element 9, which is level 10, and an empty marker list lacks
// element 0, which is level 1. An eleventh marker is refused too, as element 10 matches no level.
// In each case the list that is not being tested keeps its ten entries, so the report can concern
// just the other one. Repeating Ground is enough to fill a slot.
INSTANTIATE_TEST_SUITE_P(
    Levels, SceneFaultTest,
    testing::Values(
        FaultCase{"NineLevelGroups",
                  R"({ "name": "Level", "components": [ { "type": "PlayerPositionManager",
                       "fields": { "playerPositions": ["Ground", "Ground", "Ground", "Ground", "Ground", "Ground", "Ground", "Ground", "Ground", "Ground"],
                                   "levelItems": ["Ground", "Ground", "Ground", "Ground", "Ground", "Ground", "Ground", "Ground", "Ground"] } } ] })",
                  "",
                  "Level:PlayerPositionManager: PlayerPositionManager.levelItems has 9 entries: "
                  "element 9 (level 10) is missing"},
        FaultCase{
            "NoSpawnMarkers",
            R"({ "name": "Level", "components": [ { "type": "PlayerPositionManager",
                       "fields": { "playerPositions": [],
                                   "levelItems": ["Ground", "Ground", "Ground", "Ground", "Ground", "Ground", "Ground", "Ground", "Ground", "Ground"] } } ] })",
            "",
            "PlayerPositionManager.playerPositions has 0 entries: element 0 (level 1) is missing"},
        FaultCase{"AnEmptyLevelGroup",
                  R"({ "name": "Level", "components": [ { "type": "PlayerPositionManager",
                       "fields": { "playerPositions": ["Ground", "Ground", "Ground", "Ground", "Ground", "Ground", "Ground", "Ground", "Ground", "Ground"],
                                   "levelItems": ["Ground", "Ground", "Ground", null, "Ground", "Ground", "Ground", "Ground", "Ground", "Ground"] } } ] })",
                  "", "Level:PlayerPositionManager.levelItems: element 3 is required but not set"},
        FaultCase{"ElevenSpawnMarkers",
                  R"({ "name": "Level", "components": [ { "type": "PlayerPositionManager",
                       "fields": { "playerPositions": ["Ground", "Ground", "Ground", "Ground", "Ground", "Ground", "Ground", "Ground", "Ground", "Ground", "Ground"],
                                   "levelItems": ["Ground", "Ground", "Ground", "Ground", "Ground", "Ground", "Ground", "Ground", "Ground", "Ground"] } } ] })",
                  "", "playerPositions has 11 entries: element 10 and later match no level index"}),
    [](const testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace canopy::test

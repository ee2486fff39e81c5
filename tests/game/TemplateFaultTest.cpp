// A damaged template of the game refuses the gameplay scene that places it, and the error
// names the template as well as the scene, the object path and the field (or the child):
// the fault is in the template, so that is the file to open. Each case damages one of the
// game's own templates in a copy of the asset folder.

#include "support/SceneFaults.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace canopy::test {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

json& componentOf(json& object, const std::string& type) {
    for (json& c : object["components"]) {
        if (c["type"] == type) {
            return c;
        }
    }
    ADD_FAILURE() << "no " << type << " in the template";
    static json none;
    return none;
}

struct DamagedTemplate {
    const char* what;
    const char* file;
    std::function<void(json& object)> damage;
    std::vector<std::string> named; // Each must appear in the error.
};

TEST(TemplateFaults, AGameTemplateDamagedNamesItselfTheObjectAndTheField) {
    const DamagedTemplate cases[] = {
        {"the wave counter lost its components list",
         "templates/missions/enemyWaves.json",
         [](json& o) { o.erase("components"); },
         {"Levels/Level9/Waves", "EnemyCOunter",
          "in a copy of templates/missions/enemyWaves.json"}},
        {"the tree's TreeManager lost its fields",
         "templates/actors/tree.json",
         [](json& o) { componentOf(o, "TreeManager").erase("fields"); },
         {"Levels/Level2/Tree1:TreeManager.healthVal", "in a copy of templates/actors/tree.json"}},
        {"the stone lost a required field",
         "templates/actors/stone.json",
         [](json& o) { componentOf(o, "StoneManager")["fields"].erase("brokenStone"); },
         {"Levels/Level2/Stone1:StoneManager.brokenStone",
          "in a copy of templates/actors/stone.json"}},
        {"the talker's child lost its name",
         "templates/actors/talker.json",
         [](json& o) { o["children"][0]["name"] = ""; },
         {"Levels/Level8/Hunter", "childrenUnder \"Reveal\"",
          "in a copy of templates/actors/talker.json"}},
    };
    const fs::path source = CANOPY_ASSET_DIR;
    const fs::path copy =
        fs::temp_directory_path() / ("canopy-templates-" + std::to_string(getpid()));
    for (const DamagedTemplate& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(copy);
        fs::copy(source, copy, fs::copy_options::recursive);
        json doc = json::parse(std::ifstream(copy / c.file));
        c.damage(doc["object"]);
        std::ofstream(copy / c.file) << doc.dump();
        const std::string error = sceneLoadError(copy / "scenes/gameplay.json", copy);
        ASSERT_FALSE(error.empty()) << "the damaged template loaded";
        EXPECT_TRUE(error.starts_with("scenes/gameplay.json: ")) << error;
        for (const std::string& part : c.named) {
            EXPECT_NE(error.find(part), std::string::npos) << part << " in: " << error;
        }
    }
    fs::remove_all(copy);
}

} // namespace
} // namespace canopy::test

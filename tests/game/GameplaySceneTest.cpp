// The gameplay scene as data: the level set-up destroys nine of the ten level groups, so
// nothing outside a group may refer into it (a shared object or another group would hold an
// empty reference in play); only `PlayerPositionManager.levelItems` names the groups. Also
// the island's rules the levels rely on: nothing of a level near the origin, where the
// player waits to be placed, or south of z -95, where other tests work; and every step of a
// `dest` list saved inactive with its objective last.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace canopy {
namespace {

using json = nlohmann::json;

constexpr const char* kAllowedField = "PlayerPositionManager.levelItems";

json readScene(const std::string& path) {
    std::ifstream in(path);
    return json::parse(in);
}

std::string join(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

/// Every object entry of the file with its path and world position (poses of template
/// internals and rotations left out: the levels' groups and their objects are unrotated).
template <class Visit>
void forEachEntry(const json& entries, const std::string& parent, const json& at, Visit&& visit) {
    for (const json& e : entries) {
        const std::string path = join(parent, e.value("name", std::string("?")));
        json position = at;
        if (e.contains("position")) {
            for (int i = 0; i < 3; ++i) {
                position[i] = at[i].get<double>() + e["position"][i].get<double>();
            }
        }
        visit(e, path, position);
        if (e.contains("children")) {
            forEachEntry(e["children"], path, position, visit);
        }
        if (e.contains("childrenUnder")) {
            for (const auto& [child, list] : e["childrenUnder"].items()) {
                forEachEntry(list, join(path, child), position, visit);
            }
        }
    }
}

void collectStrings(const json& v, std::vector<std::string>& out) {
    if (v.is_string()) {
        out.push_back(v.get<std::string>());
    } else if (v.is_array()) {
        for (const json& e : v) {
            collectStrings(e, out);
        }
    } else if (v.is_object() && v.contains("target")) { // A call binding.
        collectStrings(v["target"], out);
    }
}

std::vector<std::string> levelGroups(const json& scene) {
    std::vector<std::string> groups;
    forEachEntry(scene["objects"], "", json::array({0, 0, 0}),
                 [&](const json& e, const std::string&, const json&) {
                     const json components = e.value("components", json::array());
                     for (const json& c : components) {
                         if (c.value("type", "") == "PlayerPositionManager") {
                             collectStrings(c["fields"]["levelItems"], groups);
                         }
                     }
                 });
    return groups;
}

std::optional<std::string> groupOf(const std::string& path,
                                   const std::vector<std::string>& groups) {
    for (const std::string& g : groups) {
        if (path == g || path.rfind(g + "/", 0) == 0) {
            return g;
        }
    }
    return std::nullopt;
}

/// "holder:Type.field refers to target inside Group" for each reference into a level group
/// from outside it.
std::vector<std::string> crossGroupReferences(const json& scene) {
    const std::vector<std::string> groups = levelGroups(scene);
    std::vector<std::string> faults;
    auto check = [&](const std::string& holder, const std::string& field, const json& value) {
        std::vector<std::string> targets;
        collectStrings(value, targets);
        for (const std::string& target : targets) {
            const auto into = groupOf(target, groups);
            if (into && into != groupOf(holder, groups) && field != kAllowedField) {
                faults.push_back(holder + ":" + field + " refers to " + target + " inside " +
                                 *into);
            }
        }
    };
    forEachEntry(scene["objects"], "", json::array({0, 0, 0}),
                 [&](const json& e, const std::string& path, const json&) {
                     const json components = e.value("components", json::array());
                     for (const json& c : components) {
                         const json fields = c.value("fields", json::object());
                         for (const auto& [name, value] : fields.items()) {
                             check(path, c.value("type", "?") + "." + name, value);
                         }
                     }
                     const json overrides = e.value("overrides", json::object());
                     for (const auto& [key, value] : overrides.items()) {
                         const auto colon = key.find(':');
                         const std::string child = key.substr(0, colon);
                         check(child.empty() ? path : path + "/" + child, key.substr(colon + 1),
                               value);
                     }
                 });
    return faults;
}

TEST(GameplayScene, NothingOutsideALevelGroupRefersIntoIt) {
    const json scene = readScene(std::string(CANOPY_ASSET_DIR) + "/scenes/gameplay.json");
    ASSERT_EQ(levelGroups(scene).size(), 10u);
    const std::vector<std::string> faults = crossGroupReferences(scene);
    for (const std::string& f : faults) {
        ADD_FAILURE() << f;
    }
}

TEST(GameplayScene, TheCheckNamesBothEndsOfAReferenceIntoAnotherGroup) {
    const json scene = json::parse(R"({"objects": [
        {"name": "Level", "components": [{"type": "PlayerPositionManager", "fields": {
            "levelItems": ["Levels/Level1", "Levels/Level2"]}}]},
        {"name": "Hud", "components": [{"type": "Button", "fields": {"onClick": [
            {"target": "Levels/Level2/Talker", "type": "T", "operation": "pressButton"}]}}]},
        {"name": "Levels", "children": [
            {"name": "Level1", "children": [
                {"template": "t.json", "name": "Talker", "overrides": {
                    ":T.ConovoAmazon": "Levels/Level2/Fence", ":T.UiPanel": "Hud",
                    "Reveal:T.own": "Levels/Level1/Talker"}}]},
            {"name": "Level2", "children": [{"name": "Fence"}, {"name": "Talker"}]}]}]})");
    const std::vector<std::string> faults = crossGroupReferences(scene);
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0], "Hud:Button.onClick refers to Levels/Level2/Talker inside Levels/Level2");
    EXPECT_EQ(faults[1], "Levels/Level1/Talker:T.ConovoAmazon refers to Levels/Level2/Fence "
                         "inside Levels/Level2");
}

TEST(GameplayScene, LevelsKeepClearOfTheOriginAndTheSouth) {
    const json scene = readScene(std::string(CANOPY_ASSET_DIR) + "/scenes/gameplay.json");
    const std::vector<std::string> groups = levelGroups(scene);
    int objects = 0;
    forEachEntry(scene["objects"], "", json::array({0, 0, 0}),
                 [&](const json& e, const std::string& path, const json& at) {
                     // Managers and containers stay at their group's origin: only what is
                     // placed stands somewhere.
                     if (!e.contains("position") || !groupOf(path, groups)) {
                         return;
                     }
                     ++objects;
                     const double x = at[0], z = at[2];
                     EXPECT_GE(std::hypot(x, z), 15) << path << " stands near the origin";
                     EXPECT_GE(z, -95) << path << " stands south of z -95";
                 });
    EXPECT_GT(objects, 80);
}

TEST(GameplayScene, EveryStepOfADestListIsSavedInactiveWithItsObjectiveLast) {
    const json scene = readScene(std::string(CANOPY_ASSET_DIR) + "/scenes/gameplay.json");
    std::vector<std::string> steps;
    std::vector<std::pair<std::string, json>> entries;
    forEachEntry(scene["objects"], "", json::array({0, 0, 0}),
                 [&](const json& e, const std::string& path, const json&) {
                     entries.emplace_back(path, e);
                     if (e.contains("overrides") &&
                         e["overrides"].contains(":DestinationManager.dest")) {
                         collectStrings(e["overrides"][":DestinationManager.dest"], steps);
                     }
                 });
    EXPECT_EQ(steps.size(), 15u);
    for (const std::string& step : steps) {
        const auto it = std::find_if(entries.begin(), entries.end(),
                                     [&](const auto& p) { return p.first == step; });
        ASSERT_NE(it, entries.end()) << step;
        const json& e = it->second;
        const bool templateInactive =
            e.value("template", "").find("talker") != std::string::npos ||
            e.value("template", "").find("runner") != std::string::npos ||
            e.value("template", "").find("enemyWaves") != std::string::npos;
        EXPECT_FALSE(e.value("active", templateInactive ? false : true)) << step;
        ASSERT_TRUE(e.contains("children") && !e["children"].empty()) << step;
        const json& last = e["children"].back();
        EXPECT_EQ(last.value("template", ""), "templates/missions/objective.json") << step;
        EXPECT_TRUE(last.value("active", false)) << step;
        EXPECT_EQ(last["overrides"].value(":showObjective.objectiveText", ""), "Hud/Banner")
            << step;
        EXPECT_FALSE(last["overrides"].value(":showObjective.objective", "").empty()) << step;
    }
}

TEST(GameplayScene, TheWeaponButtonKeepsClearOfTheOtherWidgets) {
    const json scene = readScene(std::string(CANOPY_ASSET_DIR) + "/scenes/gameplay.json");
    struct Box {
        std::string path;
        double x, y, w, h;
    };
    std::vector<Box> others;
    std::optional<Box> weapon;
    forEachEntry(scene["objects"], "", json::array({0, 0, 0}),
                 [&](const json& e, const std::string& path, const json&) {
                     const json components = e.value("components", json::array());
                     for (const json& c : components) {
                         const json fields = c.value("fields", json::object());
                         if (!fields.contains("rect")) {
                             continue;
                         }
                         const json& r = fields["rect"];
                         const Box b{path, r[0], r[1], r[2], r[3]};
                         if (path.rfind("Hud/Weapon", 0) == 0) {
                             weapon = b;
                         } else if (path.rfind("Hud/", 0) == 0 || path.rfind("Timer", 0) == 0 ||
                                    path == "GameManager/PauseButton") {
                             others.push_back(b); // What is on screen while playing.
                         }
                     }
                 });
    // A conversation's panel as the talker template lays it out, the character's health bar,
    // and the action panel's weapon and gesture blocks.
    others.push_back({"Talker/Convo", 200, 475, 780, 165});
    others.push_back({"Player/PlayerHud/HealthBar", 760, 26, 240, 18});
    others.push_back({"action panel weapons", 1000, 260, 205, 455});
    others.push_back({"action panel gestures", 585, 650, 415, 60});
    ASSERT_TRUE(weapon);
    EXPECT_GT(others.size(), 10u);
    for (const Box& o : others) {
        const bool apart = weapon->x + weapon->w <= o.x || o.x + o.w <= weapon->x ||
                           weapon->y + weapon->h <= o.y || o.y + o.h <= weapon->y;
        EXPECT_TRUE(apart) << "Hud/Weapon overlaps " << o.path;
    }
}

} // namespace
} // namespace canopy

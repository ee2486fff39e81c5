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

// Written as "Type.field", the form in which `check` receives both component fields and override
// keys, so one comparison covers the two.
constexpr const char* kAllowedField = "PlayerPositionManager.levelItems";

// A file that cannot be opened leaves the stream failed, and `json::parse` then throws on the
// empty input: the test fails at once instead of going on with an empty scene.
json readScene(const std::string& path) {
    std::ifstream in(path);
    return json::parse(in);
}

// The empty parent gives a root its bare name. With a leading slash no path here would equal the
// way the scene writes its targets, such as "Levels/Level1".
std::string join(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

/// Every object entry of the file with its path and world position (poses of template
/// internals and rotations left out: the levels' groups and their objects are unrotated).
template <class Visit>
void forEachEntry(const json& entries, const std::string& parent, const json& at, Visit&& visit) {
    // Recurses depth first with offsets summed on the way down: a child at [5, 0, -3] under a
    // parent at [10, 0, 20] is visited with [15, 0, 17]. An entry with no position takes its
    // parent's unchanged.
    for (const json& e : entries) {
        const std::string path = join(parent, e.value("name", std::string("?")));
        // A copy for each entry, because adding to `at` itself would shift every later sibling by
        // this one's offset.
        json position = at;
        if (e.contains("position")) {
            for (int i = 0; i < 3; ++i) {
                position[i] = at[i].get<double>() + e["position"][i].get<double>();
            }
        }
        // The parent is visited before its children and the entries in file order, so whatever the
        // visitors collect comes out in that order too.
        visit(e, path, position);
        if (e.contains("children")) {
            forEachEntry(e["children"], path, position, visit);
        }
        // Each key names a child inside the entry's template, and its list hangs below that child.
        // Key "C" of entry "A/B" holding "D" gives the path "A/B/C/D", placed at A/B's position
        // plus D's own. "A/B/C" itself gets no visit, as the file has no entry for it.
        if (e.contains("childrenUnder")) {
            for (const auto& [child, list] : e["childrenUnder"].items()) {
                forEachEntry(list, join(path, child), position, visit);
            }
        }
    }
}

// Appends to `out` without clearing it, so several values can be gathered into one list. Numbers,
// booleans, null and objects without a "target" add nothing. Plain text is collected along with
// paths, which does no harm to the group check: text matches a group only if it reads like a path
// into it.
void collectStrings(const json& v, std::vector<std::string>& out) {
    if (v.is_string()) {
        out.push_back(v.get<std::string>());
    } else if (v.is_array()) {
        for (const json& e : v) {
            collectStrings(e, out);
        }
    } else if (v.is_object() && v.contains("target")) { // A call binding.
        // Only the target is followed. The binding's other strings, such as its type and
        // operation, are not paths.
        collectStrings(v["target"], out);
    }
}

// Takes the groups from the scene's own `levelItems` rather than from a list kept here, in the
// order they are saved. With no `PlayerPositionManager` the result is empty, and then no path
// belongs to a group and every check built on it finds nothing; callers need a count to notice
// that.
std::vector<std::string> levelGroups(const json& scene) {
    std::vector<std::string> groups;
    forEachEntry(scene["objects"], "", json::array({0, 0, 0}),
                 [&](const json& e, const std::string&, const json&) {
                     // Most visitors here read optional keys through `value` with an empty
                     // default, so an entry without the key simply gives the loop nothing to do.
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
    // The slash added to the prefix matters: "Levels/Level10/Enemy1" starts with "Levels/Level1"
    // but not with "Levels/Level1/", so level 10 is not taken for level 1. `rfind` with position 0
    // looks only at the start of the path. The group's own path counts as inside it.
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
            // Both ends are reduced to their group and compared. A holder outside all groups gives
            // an empty optional, which differs from any group, so its reference is reported; a
            // holder in the same group compares equal and passes. A target in no group is of no
            // interest, whoever holds it.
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
                             // The type is put before the field name so that a component's field
                             // and an override read alike in the messages and against
                             // `kAllowedField`.
                             check(path, c.value("type", "?") + "." + name, value);
                         }
                     }
                     const json overrides = e.value("overrides", json::object());
                     for (const auto& [key, value] : overrides.items()) {
                         // An override key is "child:Type.field", with nothing before the colon
                         // when it means the template's root. On the entry "Levels/Level1/Talker",
                         // "Reveal:T.own" gives the holder "Levels/Level1/Talker/Reveal" and the
                         // field "T.own", while ":T.UiPanel" keeps the entry's own path. For a key
                         // with no colon `npos + 1` wraps to 0, so the whole key serves as both
                         // child and field, and the holder's group is still right.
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
    // Without this count the test would pass on a scene whose groups were not found, since there
    // would be nothing to refer into.
    ASSERT_EQ(levelGroups(scene).size(), 10u);
    const std::vector<std::string> faults = crossGroupReferences(scene);
    // One failure for each reference, so a single run lists them all.
    for (const std::string& f : faults) {
        ADD_FAILURE() << f;
    }
}

TEST(GameplayScene, TheCheckNamesBothEndsOfAReferenceIntoAnotherGroup) {
    // Holds one example of each case. The two `levelItems` are let through by the allowed field;
    // "Hud" lies in no group; "Reveal:T.own" stays inside Level1. That leaves the button's call
    // into Level2 and Level1's reference to the fence, reported in that order because "Hud" stands
    // before "Levels" in the file.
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
                     // Counted only after the filter, so the total at the end tells how many
                     // entries were really checked.
                     ++objects;
                     const double x = at[0], z = at[2];
                     // The distance is taken on the ground plane and height plays no part: an
                     // object at x -20, z 16 is about 25.6 away and passes. Exactly 15 is still
                     // allowed, as is exactly -95 for z below.
                     EXPECT_GE(std::hypot(x, z), 15) << path << " stands near the origin";
                     EXPECT_GE(z, -95) << path << " stands south of z -95";
                 });
    // Guards against an empty pass: if no groups were found, each entry would be skipped and
    // neither limit tested.
    EXPECT_GT(objects, 80);
}

TEST(GameplayScene, EveryStepOfADestListIsSavedInactiveWithItsObjectiveLast) {
    const json scene = readScene(std::string(CANOPY_ASSET_DIR) + "/scenes/gameplay.json");
    std::vector<std::string> steps;
    // Copies of the entries with their paths, kept because a step may stand anywhere in the file,
    // before or after the mission that lists it; the look-up has to wait until the walk is over.
    std::vector<std::pair<std::string, json>> entries;
    forEachEntry(scene["objects"], "", json::array({0, 0, 0}),
                 [&](const json& e, const std::string& path, const json&) {
                     entries.emplace_back(path, e);
                     // Reads the list only where it is an override on the root of a mission's
                     // template, which is the same key the layout test below compares.
                     if (e.contains("overrides") &&
                         e["overrides"].contains(":DestinationManager.dest")) {
                         collectStrings(e["overrides"][":DestinationManager.dest"], steps);
                     }
                 });
    // The sum of the `dest` lists in the layout test's table: 1 + 0 + 2 + 1 + 1 + 2 + 1 + 2 + 1 +
    // 4. A step added to a level changes both places.
    EXPECT_EQ(steps.size(), 15u);
    for (const std::string& step : steps) {
        const auto it = std::find_if(entries.begin(), entries.end(),
                                     [&](const auto& p) { return p.first == step; });
        // An assertion that ends the test, because the iterator is dereferenced next.
        ASSERT_NE(it, entries.end()) << step;
        const json& e = it->second;
        // What counts as the state of an entry that does not say "active" itself: inactive for
        // these three kinds of template, active for anything else. A step made from another
        // template, or from none, must therefore carry "active": false. An explicit value in the
        // entry wins over the template.
        const bool templateInactive =
            e.value("template", "").find("talker") != std::string::npos ||
            e.value("template", "").find("runner") != std::string::npos ||
            e.value("template", "").find("enemyWaves") != std::string::npos;
        EXPECT_FALSE(e.value("active", templateInactive ? false : true)) << step;
        // Has to come before `back()`, which is undefined on an empty array.
        ASSERT_TRUE(e.contains("children") && !e["children"].empty()) << step;
        const json& last = e["children"].back();
        EXPECT_EQ(last.value("template", ""), "templates/missions/objective.json") << step;
        // The default is the other way round from the step's: the objective must say "active":
        // true itself, and leaving the key out fails.
        EXPECT_TRUE(last.value("active", false)) << step;
        EXPECT_EQ(last["overrides"].value(":showObjective.objectiveText", ""), "Hud/Banner")
            << step;
        // An override left out and one saved as an empty text fail alike.
        EXPECT_FALSE(last["overrides"].value(":showObjective.objective", "").empty()) << step;
    }
}

TEST(GameplayScene, TheIslandAndTheLevelsStandWhereTheirTasksAreLaidOut) {
    // The places the walkthroughs, the scenarios and a player's map rely on (world x, y, z).
    struct Place {
        const char* path;
        double x, y, z;
    };
    // World positions, that is, the sum of the offsets along the path. Moving a group or a parent
    // therefore shows up here for every listed object below it, even if their own entries are
    // untouched.
    const Place places[] = {
        {"Bridge", 0, 0, 70},
        {"Ground/Lookout", 60, 2, 110},
        {"Ground/Lookout/Ladder", 60, 0, 104.4},
        {"Camp", -20, 0, 20},
        {"River/Water1", -100, 0, 70},
        {"River/Water10", -10, 0, 70},
        {"River/Water11", 10, 0, 70},
        {"River/Water20", 100, 0, 70},
        {"Levels/Level1/Pickup", -80, 0, -30},
        {"Levels/Level1/NewDest", -20, 0, 16},
        {"Levels/Level2/Tree1", -50, 0, 20},
        {"Levels/Level2/Tree2", -50, 0, 30},
        {"Levels/Level2/Tree3", -50, 0, 40},
        {"Levels/Level2/Stone1", -34, 0, 50},
        {"Levels/Level2/NewDest", -40, 0, 85},
        {"Levels/Level3/Pickup", 20, 0, 60},
        {"Levels/Level3/Destination", 50, 0, 30},
        {"Levels/Level3/Stone1", 56, 0, 36},
        {"Levels/Level3/Stone2", 56, 0, 24},
        {"Levels/Level3/NewDest", -20, 0, 16},
        {"Levels/Level4/Destination", 60, 0, -20},
        {"Levels/Level4/Runner", 62, 0, -24},
        {"Levels/Level4/ScoutGoal", 118, 0, -30},
        {"Levels/Level4/Water1", 85, 0, -30},
        {"Levels/Level4/Water2", 95, 0, -30},
        {"Levels/Level4/Failed1", 85, 0, -42},
        {"Levels/Level4/Failed2", 95, 0, -42},
        {"Levels/Level4/Failed3", 85, 0, -18},
        {"Levels/Level4/Failed4", 95, 0, -18},
        {"Levels/Level4/Enemy1", 72, 0, -27},
        {"Levels/Level4/Enemy2", 118, 0, -42},
        {"Levels/Level4/NewDest", 122, 0, -30},
        {"Levels/Level5/Enemy1", 70, 0, 25},
        {"Levels/Level5/Enemy2", 50, 0, 40},
        {"Levels/Level5/Enemy3", 30, 0, 52},
        {"Levels/Level5/Enemy4", -20, 0, 58},
        {"Levels/Level5/Stone1", -8, 0, 60},
        {"Levels/Level5/Stone2", 8, 0, 60},
        {"Levels/Level5/Finish", 0, 0, 60},
        {"Levels/Level5/NewDest", 0, 0, 86},
        {"Levels/Level5/Failed1", -14, 0, 70},
        {"Levels/Level5/Failed2", 14, 0, 70},
        {"Levels/Level6/Found", 0, 0, 84},
        {"Levels/Level6/Keeper", 66, 0, 100},
        {"Levels/Level6/Fence", 60, 1, 103.5},
        {"Levels/Level6/ClimbUp", 60, 4, 108},
        {"Levels/Level6/FinishLine", 60, 4, 113},
        {"Levels/Level7/Destination", -40, 0, 22},
        {"Levels/Level7/NewDest", -40, 0, 46},
        {"Levels/Level7/Tree1", -52, 0, 12},
        {"Levels/Level7/Tree2", -52, 0, 2},
        {"Levels/Level7/Tree3", -52, 0, -8},
        {"Levels/Level7/Tree4", -28, 0, 12},
        {"Levels/Level7/Tree5", -28, 0, 2},
        {"Levels/Level7/Tree6", -28, 0, -8},
        {"Levels/Level7/Enemy1", -40, 0, -30},
        {"Levels/Level7/Enemy2", -70, 0, -42},
        {"Levels/Level7/Follower", -43, 0, 38},
        {"Levels/Level8/Enemy1", -18, 0, 42},
        {"Levels/Level8/Enemy2", -35, 0, 56},
        {"Levels/Level8/Destination", -45, 0, 50},
        {"Levels/Level8/Hut", -45, 1.5, 58},
        {"Levels/Level8/Hunter", -45, 0, 54},
        {"Levels/Level8/Hunter/Reveal/Tribe1", -75, 0, 50},
        {"Levels/Level8/Hunter/Reveal/Tribe2", -78, 0, 56},
        {"Levels/Level8/Hunter/Reveal/Tribe3", -78, 0, 44},
        {"Levels/Level8/Hunter/Reveal/Shooter1", 40, 0, 130},
        {"Levels/Level8/Hunter/Reveal/Shooter2", 80, 0, 130},
        {"Levels/Level8/Hunter/Reveal/ClimbUp", 60, 4, 108},
        {"Levels/Level8/FinishLine", 60, 4, 113},
        {"Levels/Level9/Stone1", 88, 0, 19.25},
        {"Levels/Level9/Stone2", 88, 0, 20.75},
        {"Levels/Level9/Destination", 93, 0, 20},
        {"Levels/Level9/Guard1", 106, 0, 28},
        {"Levels/Level9/Guard2", 106, 0, 12},
        {"Levels/Level9/Guard3", 100, 0, 28},
        {"Levels/Level9/Guard4", 100, 0, 12},
        {"Levels/Level10/Destination1", -60, 0, 10},
        {"Levels/Level10/Destination2", -60, 0, 100},
        {"Levels/Level10/Finish", 80, 0, 95},
        {"Levels/Level10/FinishLine", 112, 0, 80},
        {"Levels/Level10/FinishLine/ClimbDown", 100, 0, 86},
        {"Levels/Level10/Enemy1", -20, 0, 15},
        {"Levels/Level10/Enemy2", -50, 0, 118},
        {"Levels/Level10/Enemy3", 30, 0, 98},
        {"Levels/Level10/Failed1", -80, 0, 70},
        {"Levels/Level10/Follower", 83, 0, 38},
    };
    // The steps each level lights, in order, and where its list starts.
    struct Steps {
        const char* mission;
        std::vector<std::string> dest;
        int startindex;
    };
    // The order inside each list is part of what is checked. Level 10 is the one whose list does
    // not start at 0.
    const Steps steps[] = {
        {"Levels/Level1/Mission", {"Levels/Level1/NewDest"}, 0},
        {"Levels/Level2/Mission", {}, 0},
        {"Levels/Level3/Mission", {"Levels/Level3/Destination", "Levels/Level3/NewDest"}, 0},
        {"Levels/Level4/Mission", {"Levels/Level4/Runner"}, 0},
        {"Levels/Level5/Mission", {"Levels/Level5/NewDest"}, 0},
        {"Levels/Level6/Mission", {"Levels/Level6/Keeper", "Levels/Level6/FinishLine"}, 0},
        {"Levels/Level7/Mission", {"Levels/Level7/NewDest"}, 0},
        {"Levels/Level8/Mission", {"Levels/Level8/Hunter", "Levels/Level8/FinishLine"}, 0},
        {"Levels/Level9/Mission", {"Levels/Level9/Waves"}, 0},
        {"Levels/Level10/Mission",
         {"Levels/Level10/Destination1", "Levels/Level10/Destination2", "Levels/Level10/Finish",
          "Levels/Level10/FinishLine"},
         1},
    };
    const json scene = readScene(std::string(CANOPY_ASSET_DIR) + "/scenes/gameplay.json");
    // Filled side by side in one walk, both keyed by path, so that `entry` can search either of
    // them.
    std::vector<std::pair<std::string, json>> found;
    std::vector<std::pair<std::string, json>> overrides;
    forEachEntry(scene["objects"], "", json::array({0, 0, 0}),
                 [&](const json& e, const std::string& path, const json& at) {
                     found.emplace_back(path, at);
                     overrides.emplace_back(path, e.value("overrides", json::object()));
                 });
    // Returns a pointer into the list, valid as long as the list is not changed, or null if no
    // entry has the path. Only the file's own entries can be found; an object that exists just
    // inside a template has no path here.
    auto entry = [](const auto& list, const std::string& path) -> const json* {
        const auto it =
            std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.first == path; });
        return it == list.end() ? nullptr : &it->second;
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.path);
        const json* at = entry(found, p.path);
        // Stops at the first path not found, before the pointer is read; wrong coordinates are
        // only noted, so one run shows every place that has moved.
        ASSERT_TRUE(at) << "missing";
        EXPECT_DOUBLE_EQ((*at)[0].get<double>(), p.x);
        EXPECT_DOUBLE_EQ((*at)[1].get<double>(), p.y);
        EXPECT_DOUBLE_EQ((*at)[2].get<double>(), p.z);
    }
    for (const Steps& s : steps) {
        SCOPED_TRACE(s.mission);
        const json* o = entry(overrides, s.mission);
        ASSERT_TRUE(o) << "missing";
        // A mission with no `dest` override reads as an empty list, which is how level 2 can match
        // its empty row. Arrays compare element by element, so the same steps in another order
        // fail.
        EXPECT_EQ(o->value(":DestinationManager.dest", json::array()), json(s.dest));
        EXPECT_EQ(o->value(":DestinationManager.startindex", 0), s.startindex);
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
                         // The rectangle is saved as x, y, width, height, the order the overlap
                         // test below depends on.
                         const Box b{path, r[0], r[1], r[2], r[3]};
                         // Must be asked before the "Hud/" prefix, which would match as well: the
                         // button would then land among the others and be found to overlap itself.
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
    others.push_back({"Talker/Convo", 250, 475, 780, 165});
    // These four boxes are written in by hand, not read from the scene, so they have to follow any
    // change to those layouts.
    others.push_back({"Player/PlayerHud/HealthBar", 760, 26, 240, 18});
    others.push_back({"action panel weapons", 1000, 260, 205, 455});
    others.push_back({"action panel gestures", 585, 650, 415, 60});
    // The optional is dereferenced in the loop, so a scene without the button has to stop here.
    ASSERT_TRUE(weapon);
    // Four of these were added by hand, so at least seven must have come from the scene.
    EXPECT_GT(others.size(), 10u);
    for (const Box& o : others) {
        // Two boxes are apart if one ends before the other begins on either axis; a single true
        // term is enough. Touching edges count as apart: the gesture block runs from x 585 to
        // 1000, so a box starting at x 1000 would clear it.
        const bool apart = weapon->x + weapon->w <= o.x || o.x + o.w <= weapon->x ||
                           weapon->y + weapon->h <= o.y || o.y + o.h <= weapon->y;
        EXPECT_TRUE(apart) << "Hud/Weapon overlaps " << o.path;
    }
}

} // namespace
} // namespace canopy

// In play, on six screen shapes (2340 x 1080 with and without a notch's 100 pixels at the
// left, 1920 x 1080, 1280 x 720 and the 4:3 tablets 1024 x 768 and 800 x 600), nothing the
// player reads or presses lies on anything else.
//
// What can be pressed at a moment (the reachable buttons and toggles of the widgets, the
// action panel's controls and the on-screen controls as the window lays them out) never
// overlaps another and keeps inside the screen's safe area: in every level standing and
// walking, with the action panel folded and open, at a ladder and on it, paused, while
// someone talks and at the completion panel.
//
// Over a stretch of play, the panel's controls keep off the level's widgets (the countdown,
// the counters, the banner, the notices, the hint panel, the health bar, the pause and weapon
// buttons, a conversation's panel) and those widgets keep off each other; before the start,
// the objective panel's text and button keep off the panel. A widget and the widgets inside it
// (a counter's frame and its line) are one; what is pinned to a place in the world (an enemy's
// health bar over its head, the way's marker and edge arrow) is left out.

#include "app/GameRuntime.hpp"
#include "app/desktop/OnScreenControls.hpp"
#include "app/scenario/ScenarioRunner.hpp"
#include "app/scenario/ScenarioScript.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/scene/SceneObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CanvasLayout.hpp"
#include "platform/ui/ImmediateGui.hpp"
#include "platform/ui/Interface.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/Toggle.hpp"
#include "platform/ui/Widget.hpp"
#include "support/TestRuntime.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace canopy::test {
namespace {

/// Rounding room when comparing edges.
constexpr float kSlack = 0.5f;
/// The window's on-screen controls keep this many reference pixels a side where the
/// display's density is unknown.
constexpr float kTouchReferencePixels = 48;

std::string pathOf(const SceneObject& o) {
    std::string path = o.name();
    for (const SceneObject* p = o.parent(); p; p = p->parent()) {
        path = p->name() + "/" + path;
    }
    return path;
}

bool within(const SceneObject& inner, const SceneObject& outer) {
    for (const SceneObject* p = &inner; p; p = p->parent()) {
        if (p == &outer) {
            return true;
        }
    }
    return false;
}

/// Pinned to a place in the world, drawn under everything and taking no press: an enemy's
/// health bar over its head, the way's marks (the marker, the arrow at the screen's edge and
/// their distances).
bool pinnedToTheWorld(const SceneObject& o) {
    if (o.parent() && o.parent()->name() == "Way" && o.parent()->parent() &&
        o.parent()->parent()->name() == "Hud") {
        return true;
    }
    for (const SceneObject* p = &o; p; p = p->parent()) {
        if (p->tag() == "Enemy") {
            return true;
        }
    }
    return false;
}

bool inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.width <= outer.x + outer.width + kSlack &&
           inner.y + inner.height <= outer.y + outer.height + kSlack;
}

// ---------------------------------------------------------------------------------------
// What can be pressed now.

struct Pressable {
    std::string name;
    Rect rect;
};

/// The widgets' buttons, toggles and scroll views a press reaches (one wholly under a panel
/// takes nothing and counts for nothing).
void widgetsPressable(const Interface& ui, std::vector<Pressable>& out) {
    for (const Interface::Placed& p : ui.layout()) {
        const bool kind = dynamic_cast<Button*>(p.widget) || dynamic_cast<Toggle*>(p.widget) ||
                          dynamic_cast<ScrollView*>(p.widget);
        const Rect& r = p.place.visible;
        if (!kind || !p.widget->visible() || r.width <= 0 || r.height <= 0) {
            continue;
        }
        const Component* reached = ui.clickTargetAt(centreOf(r));
        if (reached == p.widget || dynamic_cast<ScrollView*>(p.widget)) {
            out.push_back({pathOf(p.widget->object()), r});
        }
    }
}

/// The action panel's controls and the on-screen controls, as the window would lay them out
/// on this screen.
void controlsPressable(Runtime& runtime, std::vector<Pressable>& out) {
    for (const GuiControl& g : runtime.service<ImmediateGui>().lastPass()) {
        if (g.kind != GuiControlKind::Label && g.kind != GuiControlKind::Box) {
            out.push_back({"the panel's \"" + g.label + "\"", g.rect});
        }
    }
    const Interface& ui = runtime.service<Interface>();
    const Rect area = ui.safeArea();
    OnScreenControls controls;
    controls.layout(area, kTouchReferencePixels * canvasScale({area.width, area.height}));
    controls.follow(OnScreenControls::situationOf(runtime));
    for (const OnScreenControl& c : controls.controls()) {
        // The debug strip folds over the rest and is for the developers.
        if (controls.active(c) && !c.debug) {
            out.push_back({"the on-screen \"" + c.label + "\"", c.rect});
        }
    }
}

/// Each pressable thing overlapping another, or out of the screen's safe area, one line each.
std::string pressableFaults(Runtime& runtime) {
    std::vector<Pressable> all;
    widgetsPressable(runtime.service<Interface>(), all);
    controlsPressable(runtime, all);
    const Rect area = runtime.service<Interface>().safeArea();
    std::set<std::string> faults;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (!inside(all[i].rect, area)) {
            faults.insert(all[i].name + " leaves the safe area");
        }
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            if (overlaps(all[i].rect, all[j].rect)) {
                faults.insert(std::min(all[i].name, all[j].name) + " overlaps " +
                              std::max(all[i].name, all[j].name));
            }
        }
    }
    std::string text;
    for (const std::string& f : faults) {
        text += f + "\n";
    }
    return text;
}

// ---------------------------------------------------------------------------------------
// What shows over a stretch of play.

/// The panel's controls drawn in any frame of it, and the widgets shown, each where it was
/// last seen; the faults of pressable things at any of its frames.
struct Seen {
    std::map<std::string, Rect> controls;
    std::map<const SceneObject*, Rect> widgets;
    std::set<std::string> pressable;
};

void look(Runtime& runtime, Seen& seen) {
    for (const GuiControl& g : runtime.service<ImmediateGui>().lastPass()) {
        if (g.kind != GuiControlKind::Label && g.kind != GuiControlKind::Box) {
            seen.controls[g.label + (g.kind == GuiControlKind::Slider ? " (slider)" : "")] = g.rect;
        }
    }
    for (const Interface::Placed& p : runtime.service<Interface>().layout()) {
        // A panel shrunk away (the Hud while someone talks) shows nothing.
        if (p.widget->visible() && p.place.visible.width >= 2 && p.place.visible.height >= 2 &&
            !pinnedToTheWorld(p.widget->object())) {
            seen.widgets[&p.widget->object()] = p.place.visible;
        }
    }
    if (const std::string faults = pressableFaults(runtime); !faults.empty()) {
        seen.pressable.insert(faults);
    }
}

std::string faultsOf(const Seen& seen) {
    std::set<std::string> faults(seen.pressable);
    for (const auto& [object, rect] : seen.widgets) {
        for (const auto& [label, control] : seen.controls) {
            if (overlaps(rect, control)) {
                faults.insert("the panel's \"" + label + "\" lies on " + pathOf(*object));
            }
        }
        for (const auto& [other, otherRect] : seen.widgets) {
            if (object < other && !within(*object, *other) && !within(*other, *object) &&
                overlaps(rect, otherRect)) {
                const std::string a = pathOf(*object), b = pathOf(*other);
                faults.insert(std::min(a, b) + " overlaps " + std::max(a, b));
            }
        }
    }
    std::string text;
    for (const std::string& f : faults) {
        text += f + "\n";
    }
    return text;
}

void run(Runtime& runtime, const std::string& lines) {
    std::string error, report;
    const auto script = parseScenarioText("play.scn", lines, error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(runScenario(runtime, *script, kFrame, report), 0) << report;
}

/// Frames of play, looking at every tenth.
void watch(Runtime& runtime, Seen& seen, int looks, const std::string& first = "") {
    for (int i = 0; i < looks; ++i) {
        run(runtime, (i == 0 ? first : std::string()) + "frames 10");
        look(runtime, seen);
    }
}

/// The level started; standing, then walking.
Seen play(Runtime& runtime, const std::string& screen, int level) {
    Seen seen;
    run(runtime, screen + "\nlevel " + std::to_string(level - 1) +
                     "\ntap GameManager/Objective/Start\nwait 2.5");
    watch(runtime, seen, 6);
    watch(runtime, seen, 6, "axis Vertical 1\n");
    run(runtime, "axis Vertical 0\nframes 1");
    return seen;
}

/// The objective panel before the level starts: its heading, its text and Start keep off the
/// action panel's controls (the panel's own backdrop is the whole screen).
std::string objectiveFaults(Runtime& runtime, const std::string& screen, int level) {
    run(runtime, screen + "\nlevel " + std::to_string(level - 1) + "\nframes 3");
    Seen seen;
    look(runtime, seen);
    const SceneObject* panel = runtime.find("GameManager")->findPath("Objective");
    Seen onPanel{.controls = seen.controls, .widgets = {}, .pressable = seen.pressable};
    for (const auto& [object, rect] : seen.widgets) {
        if (object != panel && within(*object, *panel)) {
            onPanel.widgets[object] = rect;
        }
    }
    return faultsOf(onPanel);
}

/// Level six's keeper talking, the torch's notice up.
Seen talk(Runtime& runtime, const std::string& screen) {
    Seen seen;
    run(runtime, screen + "\nlevel 5\ntap GameManager/Objective/Start\nwait 0.5\n"
                          "place PlayerHolder/Player 0,0,84\nframes 3\n"
                          "until active Levels/Level6/Keeper/Convo within 5");
    look(runtime, seen);
    watch(runtime, seen, 5);
    return seen;
}

/// Level one's lookout: at the ladder's foot, then on the ladder, the action panel folded.
Seen ladder(Runtime& runtime, const std::string& screen) {
    Seen seen;
    run(runtime, screen + "\nlevel 0\ntap GameManager/Objective/Start\nwait 2\n"
                          "place PlayerHolder/Player 60,0,103.5 0\nwait 0.5\nexpect gui \"Climb\"");
    watch(runtime, seen, 3);
    run(runtime, "gui \"Climb\"\nwait 1.2\nexpect gui \"Climb Off Top\"");
    watch(runtime, seen, 3);
    return seen;
}

/// The moments with a panel up, one look each: the action panel open, paused, and the
/// completion panel.
std::vector<std::pair<std::string, std::string>> panels(Runtime& runtime,
                                                        const std::string& screen) {
    std::vector<std::pair<std::string, std::string>> faults;
    const auto at = [&](const char* moment, const std::string& lines) {
        run(runtime, lines);
        faults.emplace_back(moment, pressableFaults(runtime));
    };
    at("the action panel open, standing relaxed",
       screen + "\nlevel 0\ntap GameManager/Objective/Start\nwait 2.5\nexpect gui \"Sit\"\n"
                "frames 2");
    at("paused", "gui \"Actions\"\nframes 2\ntap GameManager/PauseButton\nframes 2");
    at("at the completion panel",
       "tap GameManager/Pause/Resume\nframes 2\ncall GameManager.levelComplete\nwait 1");
    return faults;
}

class PlayLayout : public testing::TestWithParam<std::string> {};

TEST_P(PlayLayout, NothingPressedOrReadLiesOnAnythingElse) {
    auto runtime = createGameRuntime(quietOptions(), GameRuntimeKind::Scenario);
    const std::string screen = "screen " + GetParam();
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        EXPECT_EQ(objectiveFaults(*runtime, screen, level), "");
        EXPECT_EQ(faultsOf(play(*runtime, screen, level)), "");
    }
    {
        SCOPED_TRACE("a conversation");
        const Seen talking = talk(*runtime, screen);
        EXPECT_TRUE(
            talking.widgets.contains(runtime->find("Levels")->findPath("Level6/Keeper/Convo")));
        EXPECT_EQ(faultsOf(talking), "");
    }
    {
        SCOPED_TRACE("at the lookout's ladder");
        EXPECT_EQ(faultsOf(ladder(*runtime, screen)), "");
    }
    for (const auto& [moment, faults] : panels(*runtime, screen)) {
        EXPECT_EQ(faults, "") << moment;
    }
}

INSTANTIATE_TEST_SUITE_P(SixScreens, PlayLayout,
                         testing::Values("2340 1080", "2340 1080 100 0 0 0", "1920 1080",
                                         "1280 720", "1024 768", "800 600"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name) {
                                 c = c == ' ' ? '_' : c;
                             }
                             return name;
                         });

} // namespace
} // namespace canopy::test

// In play, on the reference screen and the wide phone screens, nothing the player reads or
// presses lies on anything else: the character's action panel (drawn at fixed pixels, every
// control it draws while the character stands, walks and holds its weapon) keeps off the
// level's widgets (the countdown, the counters, the banner, the notices, the hint panel, the
// health bar, the pause and weapon buttons, a conversation's panel), and those widgets keep
// off each other; before the start, the objective panel's text and button keep off the action
// panel. A widget and the widgets inside it (a counter's frame and its line) are one.
// Smaller screens (4:3 tablets) have no room for the panel's fixed pixels beside anything.

#include "app/GameRuntime.hpp"
#include "app/scenario/ScenarioRunner.hpp"
#include "app/scenario/ScenarioScript.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/scene/SceneObject.hpp"
#include "platform/ui/CanvasLayout.hpp"
#include "platform/ui/ImmediateGui.hpp"
#include "platform/ui/Interface.hpp"
#include "platform/ui/Widget.hpp"
#include "support/TestRuntime.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace canopy::test {
namespace {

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

/// What the screen holds over a stretch of play: the panel's controls drawn in any frame of
/// it, and the widgets shown, each where it was last seen.
struct Seen {
    std::map<std::string, Rect> controls;
    std::map<const SceneObject*, Rect> widgets;
};

void look(Runtime& runtime, Seen& seen) {
    for (const GuiControl& g : runtime.service<ImmediateGui>().lastPass()) {
        if (g.kind == GuiControlKind::Button || g.kind == GuiControlKind::Toggle ||
            g.kind == GuiControlKind::Slider) {
            seen.controls[g.label + (g.kind == GuiControlKind::Slider ? " (slider)" : "")] = g.rect;
        }
    }
    for (const Interface::Placed& p : runtime.service<Interface>().layout()) {
        // A panel shrunk away (the Hud while someone talks) shows nothing.
        if (p.widget->visible() && p.place.visible.width >= 2 && p.place.visible.height >= 2) {
            seen.widgets[&p.widget->object()] = p.place.visible;
        }
    }
}

/// An enemy's own widget (its health bar).
bool ofEnemy(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parent()) {
        if (p->tag() == "Enemy") {
            return true;
        }
    }
    return false;
}

/// The way's marks: pinned to places in the world, drawn under everything and taking no press.
bool wayMark(const SceneObject& o) {
    return o.parent() && o.parent()->name() == "Way" && o.parent()->parent() &&
           o.parent()->parent()->name() == "Hud";
}

std::string faultsOf(const Seen& seen) {
    std::set<std::string> faults;
    for (const auto& [object, rect] : seen.widgets) {
        if (wayMark(*object)) {
            continue;
        }
        for (const auto& [label, control] : seen.controls) {
            if (overlaps(rect, control)) {
                faults.insert("the panel's \"" + label + "\" lies on " + pathOf(*object));
            }
        }
        for (const auto& [other, otherRect] : seen.widgets) {
            if (wayMark(*other)) {
                continue;
            }
            // The enemies' health bars share the screen's top-left corner, clear of the
            // panel; where each belongs (above its enemy) is another matter.
            if (object < other && !within(*object, *other) && !within(*other, *object) &&
                !(ofEnemy(*object) && ofEnemy(*other)) && overlaps(rect, otherRect)) {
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

/// The level started; standing, then walking, looking at every tenth frame.
Seen play(Runtime& runtime, const std::string& size, int level) {
    Seen seen;
    run(runtime, "screen " + size + "\nlevel " + std::to_string(level - 1) +
                     "\ntap GameManager/Objective/Start\nwait 2.5");
    for (int i = 0; i < 12; ++i) {
        run(runtime, i == 6 ? "axis Vertical 1\nframes 10" : "frames 10");
        look(runtime, seen);
    }
    run(runtime, "axis Vertical 0\nframes 1");
    return seen;
}

/// The objective panel before the level starts: its heading, its text and Start keep off the
/// action panel's controls (the panel's own backdrop is the whole screen).
std::string objectiveFaults(Runtime& runtime, const std::string& size, int level) {
    run(runtime, "screen " + size + "\nlevel " + std::to_string(level - 1) + "\nframes 3");
    Seen seen;
    look(runtime, seen);
    const SceneObject* panel = runtime.find("GameManager")->findPath("Objective");
    Seen onPanel{.controls = seen.controls, .widgets = {}};
    for (const auto& [object, rect] : seen.widgets) {
        if (object != panel && within(*object, *panel)) {
            onPanel.widgets[object] = rect;
        }
    }
    return faultsOf(onPanel);
}

/// Level six's keeper talking, the torch's notice up.
Seen talk(Runtime& runtime, const std::string& size) {
    Seen seen;
    run(runtime, "screen " + size +
                     "\nlevel 5\ntap GameManager/Objective/Start\nwait 0.5\n"
                     "place PlayerHolder/Player 0,0,84\nframes 3\n"
                     "until active Levels/Level6/Keeper/Convo within 5");
    for (int i = 0; i < 6; ++i) {
        look(runtime, seen);
        run(runtime, "frames 10");
    }
    return seen;
}

class PlayLayout : public testing::TestWithParam<Vector2> {};

TEST_P(PlayLayout, ThePanelAndTheLevelsWidgetsKeepApart) {
    auto runtime = createGameRuntime(quietOptions(), GameRuntimeKind::Scenario);
    const std::string size = std::to_string(static_cast<int>(GetParam().x)) + " " +
                             std::to_string(static_cast<int>(GetParam().y));
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        EXPECT_EQ(objectiveFaults(*runtime, size, level), "");
        EXPECT_EQ(faultsOf(play(*runtime, size, level)), "");
    }
    SCOPED_TRACE("a conversation");
    const Seen talking = talk(*runtime, size);
    EXPECT_TRUE(talking.widgets.contains(runtime->find("Levels")->findPath("Level6/Keeper/Convo")));
    EXPECT_EQ(faultsOf(talking), "");
}

INSTANTIATE_TEST_SUITE_P(WideScreens, PlayLayout,
                         testing::Values(Vector2{1280, 720}, Vector2{1920, 1080},
                                         Vector2{2340, 1080}),
                         [](const auto& info) {
                             return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                    std::to_string(static_cast<int>(info.param.y));
                         });

} // namespace
} // namespace canopy::test

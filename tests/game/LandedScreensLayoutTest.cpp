// Every landed screen on five screen shapes: each shown widget outside a scroll view lies
// inside the screen, no button and not the countdown lies under a shown banner, and no two
// shown interactive widgets (buttons and toggles) share any of their visible area (a button a panel
// covers wholly takes nothing and is left out).

#include "app/GameRuntime.hpp"
#include "app/desktop/InterfaceRenderer.hpp"
#include "app/scenario/ScenarioRunner.hpp"
#include "app/scenario/ScenarioScript.hpp"
#include "platform/ads/AdNetworks.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/scene/SceneObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CanvasLayout.hpp"
#include "platform/ui/Interface.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/Toggle.hpp"
#include "support/TestRuntime.hpp"

#include <gtest/gtest.h>

#include <string>

namespace canopy::test {
namespace {

// Drives one runtime through a chain of screens with small scenario scripts and inspects the
// widget layout after each. The faults come back as text, one per line, so an empty string is a
// pass and a failure shows all of them at once. The steps build on each other, as when the shop is
// opened from the hub the step before loaded, so their order matters. The whole chain runs again,
// on a new runtime, for every screen size.
std::string pathOf(const SceneObject& o) {
    std::string path = o.name();
    for (const SceneObject* p = o.parent(); p; p = p->parent()) {
        path = p->name() + "/" + path;
    }
    return path;
}

// The search starts at the parent, so a scroll view is itself held to the screen edges and only
// what lies within it may extend past them.
bool insideScrollView(const SceneObject& o) {
    for (const SceneObject* p = o.parent(); p; p = p->parent()) {
        if (p->getComponent<ScrollView>()) {
            return true;
        }
    }
    return false;
}

/// The faults of the current layout, one line each.
std::string faultsOf(Runtime& runtime) {
    const Interface& ui = runtime.service<Interface>();
    const Vector2 screen = ui.screen();
    std::string faults;
    std::vector<const Interface::Placed*> interactive;
    for (const Interface::Placed& p : ui.layout()) {
        if (!p.widget->visible()) {
            continue;
        }
        const SceneObject& o = p.widget->object();
        const Rect& r = p.place.rect;
        // Half a unit of slack absorbs rounding in the layout: on a 1920 wide screen a right edge
        // at 1920.4 passes and one at 1920.6 is reported.
        if (!insideScrollView(o) &&
            (r.x < -0.5f || r.y < -0.5f || r.x + r.width > screen.x + 0.5f ||
             r.y + r.height > screen.y + 0.5f)) {
            faults += pathOf(o) + " leaves the screen\n";
        }
        if (dynamic_cast<Button*>(p.widget) || dynamic_cast<Toggle*>(p.widget)) {
            // A button wholly under a panel takes nothing and counts for nothing.
            const bool reached = ui.clickTargetAt(centreOf(p.place.visible)) == p.widget;
            // Reach is judged by a click at the centre of the visible part. Widgets with no
            // visible area are dropped too, so the overlap checks below see only what a player
            // could press.
            if (p.place.visible.width > 0 && p.place.visible.height > 0 && reached) {
                interactive.push_back(&p);
            }
        }
    }
    // The banners keep their strip: no button and not the countdown under one.
    if (const auto* ads = runtime.findService<AdNetworks>()) {
        for (const BannerState& banner : ads->drawnBanners()) {
            // The strip comes from the renderer's own function, so the check follows it if banner
            // placement changes.
            const Rect strip =
                InterfaceRenderer::bannerRect(static_cast<int>(banner.position), screen);
            for (const Interface::Placed* p : interactive) {
                if (overlaps(strip, p->place.visible)) {
                    faults += pathOf(p->widget->object()) + " lies under a banner\n";
                }
            }
            // The countdown is neither a button nor a toggle, so it is missing from `interactive`
            // and has to be found in the full layout by its object name.
            for (const Interface::Placed& p : ui.layout()) {
                if (p.widget->visible() && p.widget->object().name() == "Time" &&
                    overlaps(strip, p.place.visible)) {
                    faults += "the countdown lies under a banner\n";
                }
            }
        }
    }
    for (std::size_t i = 0; i < interactive.size(); ++i) {
        // Starting at i + 1 compares each pair once and no widget with itself.
        for (std::size_t j = i + 1; j < interactive.size(); ++j) {
            if (overlaps(interactive[i]->place.visible, interactive[j]->place.visible)) {
                faults += pathOf(interactive[i]->widget->object()) + " overlaps " +
                          pathOf(interactive[j]->widget->object()) + "\n";
            }
        }
    }
    return faults;
}

struct Step {
    const char* screenName;
    const char* lines;
};

// Each entry continues from the state the one before left. The swipe of -3000 takes the level row
// to its end, and the "loading" step swipes 3000 back before it taps Level2.
const Step kSteps[] = {
    {"title", "load startMenu\nframes 2"},
    {"hub", "pref levelTwo 1\npref levelThere 1\npref playerCash 250\nload AllScenes\nframes 2"},
    {"shop", "tap Hub/MainMenu/Shop\nframes 2"},
    {"level selection", "tap Hub/Shop/Back\nframes 1\ntap Hub/MainMenu/Play\nframes 2"},
    {"level selection at its end", "swipe Hub/LevelSelection/Row/Level2 -3000 0\nframes 2"},
    {"loading", "swipe Hub/LevelSelection/Row/Level9 3000 0\nframes 1\n"
                "tap Hub/LevelSelection/Row/Level2\nframes 1"},
    {"briefing", "until scene gameplay within 5\nnetwork primary-banner loaded\nframes 2"},
    {"in play", "tap GameManager/Objective/Start\nwait 1"},
    {"pause", "tap GameManager/PauseButton\nframes 2"},
    {"completion and time up",
     "tap GameManager/Pause/Resume\nframes 1\nset TimeManager::maxTime 0.5\n"
     "call GameManager.levelComplete\nuntil active GameManager/TimesUp within 2"},
    {"failure", "level 0\nframes 1\ntap GameManager/Objective/Start\nframes 1\n"
                "call GameManager.levelFailed\nframes 2"},
};

class LandedScreens : public testing::TestWithParam<Vector2> {};

TEST_P(LandedScreens, KeepEveryWidgetOnScreenAndTheButtonsApart) {
    auto runtime = createGameRuntime(quietOptions(), GameRuntimeKind::Scenario);
    const std::string size = std::to_string(static_cast<int>(GetParam().x)) + " " +
                             std::to_string(static_cast<int>(GetParam().y));
    for (const Step& step : kSteps) {
        SCOPED_TRACE(step.screenName);
        std::string error, report;
        // The size is put in front of every step, giving for example "screen 1280 720", "load
        // startMenu" and "frames 2" as three script lines.
        const std::string text = "screen " + size + "\n" + step.lines;
        const auto script = parseScenarioText("landed.scn", text, error);
        ASSERT_TRUE(script) << error;
        // A step that fails to run ends the test, because later steps start from its result.
        // Layout faults are only expected against, so the remaining screens are still checked.
        ASSERT_EQ(runScenario(*runtime, *script, kFrame, report), 0) << report;
        EXPECT_EQ(faultsOf(*runtime), "");
    }
}

INSTANTIATE_TEST_SUITE_P(FiveScreens, LandedScreens,
                         testing::Values(Vector2{2340, 1080}, Vector2{1920, 1080},
                                         Vector2{1280, 720}, Vector2{1024, 768}, Vector2{800, 600}),
                         [](const auto& info) {
                             // Test names allow no punctuation, hence "1920x1080".
                             return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                    std::to_string(static_cast<int>(info.param.y));
                         });

} // namespace
} // namespace canopy::test

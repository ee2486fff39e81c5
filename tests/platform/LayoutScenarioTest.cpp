// The layout's scenario commands on a small screen built in code: a finger's tap and swipe
// through the pointer path, the mouse's `pointer`, and the expectations on laid-out
// rectangles, with their failures and malformed lines.

#include "app/scenario/ScenarioRunner.hpp"
#include "platform/input/TouchControls.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Interface.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/Text.hpp"
#include "support/ScenarioText.hpp"
#include "support/TestRuntime.hpp"

#include <gtest/gtest.h>

namespace canopy::test {
namespace {

// Remembers the number of the last button pressed. Each button made by the fixture has its own, so
// one field tells which was hit.
class Picks : public Component {
public:
    // No names are written out here: they come from the members themselves. Renaming picked or
    // Pick would break the scenario lines and the binding that spell them as text.
    static void describe(TypeBuilder<Picks>& t) {
        t.fields<&Picks::picked>().operations<&Picks::Pick>();
    }
    void Pick(int which) { picked = which; }
    // -1 stands for no pick, since 0 is already Card0's number.
    int picked = -1;
};
const TypeRegistration<Picks> picksType("LayoutScenarioTestPicks");

/// Close (top right), Row (a scroll view 600 wide, eight cards 200 apart, Card0 to Card7)
/// and Cover, a hidden image over the row.
class LayoutScenario : public testing::Test {
protected:
    LayoutScenario() {
        rt->addService(std::make_unique<TouchControls>(*rt));
        rt->addService(std::make_unique<Interface>(*rt));
        picks = &rt->createObject("Manager").addComponent<Picks>();
        Button& close = button("Close", {1180, 20, 80, 40}, 99, nullptr);
        // Close ends at 1180 + 80 = 1260, 20 short of the right edge of a 1280 screen. The anchor
        // keeps that margin, scaled, on other sizes.
        close.setAnchor(Anchor::TopRight);
        SceneObject& row = rt->createObject("Row");
        ScrollView& view = row.addComponent<ScrollView>();
        // The view spans x from 340 to 940, with 340 free on either side. Card2 (750 to 930) fits
        // inside, while Card3 starts at 950 and is clipped.
        view.setRect({340, 300, 600, 120});
        view.setAnchor(Anchor::MiddleCenter);
        for (int i = 0; i < 8; ++i) {
            // Cards are 180 wide in steps of 200, which leaves a gap of 20 between neighbours.
            // Their parent is the row, so they scroll and are clipped with it.
            button("Card" + std::to_string(i),
                   {350 + 200.0f * static_cast<float>(i), 310, 180, 100}, i, &row);
        }
        // Created last so that, once activated, it lies over the row and takes the taps meant for
        // the cards.
        Image& cover = rt->createObject("Cover").addComponent<Image>();
        cover.setRect({0, 0, 1280, 720});
        cover.object().setActive(false);
    }
    Button& button(const std::string& name, Rect rect, int which, SceneObject* parent) {
        Button& b = rt->createObject(name, parent).addComponent<Button>();
        b.setRect(rect);
        CallBinding call;
        call.target = Ref<Component>(picks);
        call.operation = "Pick";
        call.argument = std::make_shared<Value>(which);
        b.addOnClick(call);
        return b;
    }
    // Returns 0 when the scenario passes, 1 when an expectation fails and 2 when a line is
    // malformed. The explanation goes into report.
    int run(const std::string& text) { return runScenarioText(*rt, "layout.scn", text, report); }

    std::unique_ptr<Runtime> rt = makeRuntime();
    Picks* picks = nullptr;
    std::string report;
};

TEST_F(LayoutScenario, RectanglesAsLaidOutOnTheCurrentScreen) {
    // The scale is the smaller of width / 1280 and height / 720. At 2340 by 1080 it is 1.5, so
    // Close is 120 wide with a margin of 30: 2340 - 30 - 120 = 2190. At 1024 by 768 it is 0.8,
    // giving 1024 - 16 - 64 = 944.
    EXPECT_EQ(run("expect rect Close 1180 20 80 40\n"
                  "expect onscreen Close\n"
                  "expect onscreen Row/Card2\n"
                  "expect offscreen Row/Card3\n" // Past the view's right edge: clipped away.
                  "expect apart Row/Card0 Row/Card1\n"
                  "screen 2340 1080\n"
                  "expect rect Close 2190 30 120 60\n"
                  "expect rect Row 720 450 900 180 ~0.01\n"
                  "screen 1024 768\n"
                  "expect rect Close 944 16 64 32\n"
                  "screenshot headless.png\n"), // Accepted headless, nothing written.
              0)
        << report;
    EXPECT_FALSE(std::filesystem::exists("headless.png"));
    const struct {
        const char* line;
        int status;
        const char* found;
    } cases[] = {
        {"expect rect Close 0 0 80 40", 1, "rect 1180.0 20.0 80.0 40.0"},
        {"expect onscreen Row/Card3", 1, "visible part"},
        {"expect offscreen Close", 1, "shown"},
        {"expect onscreen Cover", 1, "hidden"},
        {"expect apart Row Row/Card0", 1, "overlap"},
        {"expect rect Manager 0 0 1 1", 1, "is not a widget"},
        {"expect rect Close 0 0 80", 2, "takes"},
        {"expect rect Close 0 0 80 forty", 2, "X Y W H"},
        {"expect rect Close 0 0 80 40 0.5", 2, "~NUMBER"},
        {"swipe Row/Card0 left 0", 2, "DX and DY"},
        {"swipe Row/Card0 -10 0 -1", 2, "seconds"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.line);
        // Each line starts by setting the screen back to 1280 by 720, because the runtime is
        // shared and the run above left it at 1024 by 768.
        EXPECT_EQ(run("screen 1280 720\n" + std::string(k.line) + "\n"), k.status) << report;
        EXPECT_NE(report.find(k.found), std::string::npos) << report;
    }
}

TEST_F(LayoutScenario, TapAndSwipeGoThroughThePointerPath) {
    // The swipe of -400 moves the row by two cards, bringing Card3 from 950 to 550, and must not
    // press Card1 where it began. Resetting picked to -1 keeps an earlier pick from passing for a
    // new one. After the mouse tap the reset comes before "frames 1", as that click is delivered
    // in the next frame; (2250, 60) lies within Close, 2190 to 2310 by 30 to 90.
    EXPECT_EQ(run("tap Row/Card1\n"
                  "expect value Manager:LayoutScenarioTestPicks.picked 1\n"
                  "set Manager:LayoutScenarioTestPicks.picked -1\n"
                  "tap Row/Card3\n" // Clipped away: the finger lands beside the view.
                  "expect value Manager:LayoutScenarioTestPicks.picked -1\n"
                  "swipe Row/Card1 -400 0\n"
                  "expect value Manager:LayoutScenarioTestPicks.picked -1\n"
                  "until onscreen Row/Card3 within 1\n"
                  "activate Cover\n"
                  "tap Row/Card2\n" // Under the cover: it takes nothing.
                  "expect value Manager:LayoutScenarioTestPicks.picked -1\n"
                  "deactivate Cover\n"
                  "screen 2340 1080\n"
                  "tap Close\n"
                  "expect value Manager:LayoutScenarioTestPicks.picked 99\n"
                  "pointer 2250 60 tap\n" // The mouse presses the widgets too.
                  "set Manager:LayoutScenarioTestPicks.picked -1\n"
                  "frames 1\n"
                  "expect value Manager:LayoutScenarioTestPicks.picked 99\n"),
              0)
        << report;
}

} // namespace
} // namespace canopy::test

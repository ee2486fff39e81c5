// The bot's finger on the screen: dragging a scroll row until a button is wholly in view,
// from either side, then tapping it through the pointer path; a tap on the action panel's
// drawn control; and what a row that is not shown answers.

#include "app/autoplay/Gestures.hpp"
#include "app/PlayerView.hpp"
#include "app/PointerRelay.hpp"
#include "app/autoplay/BotInput.hpp"
#include "platform/input/TouchControls.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/ImmediateGui.hpp"
#include "platform/ui/Interface.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/Text.hpp"
#include "support/TestRuntime.hpp"

#include <gtest/gtest.h>

namespace canopy::test {
namespace {

using autoplay::ScrollStep;
using autoplay::ScrollToward;

// Records what the bot's taps achieve: the level buttons all call Pick on this one component, so
// picked keeps the clicks in order, while climbs counts presses of the control it draws itself.
class LevelPicker : public Component {
public:
    // Makes Pick callable by name, which the buttons' click bindings rely on; the name in the
    // binding has to match.
    static void describe(TypeBuilder<LevelPicker>& t) { t.operations<&LevelPicker::Pick>(); }
    void Pick(int level) { picked.push_back(level); }
    std::vector<int> picked;
    int climbs = 0;

protected:
    void onGui() override {
        // The drawn control's answer is added as 0 or 1 on every pass, so a press reported on two
        // passes would show up as 2.
        climbs += runtime().service<ImmediateGui>().button({1000, 600, 200, 80}, "Climb");
    }
};
// A namespace-level object, so that the type is registered without any test having to do it.
const TypeRegistration<LevelPicker> pickerType("GesturesTestLevelPicker");

/// A row of ten level buttons, 250 apart, in a view 600 wide; level N's label is "Level N".
struct Hub {
    explicit Hub(Vector2 screen) {
        rt->addService(std::make_unique<TouchControls>(*rt));
        rt->addService(std::make_unique<Interface>(*rt));
        rt->addService(std::make_unique<ImmediateGui>(*rt));
        rt->app().setScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        picker = &rt->createObject("Picker").addComponent<LevelPicker>();
        ScrollView& row = rt->createObject("Row").addComponent<ScrollView>();
        row.setRect({100, 300, 600, 160});
        for (int level = 1; level <= 10; ++level) {
            SceneObject& o = rt->createObject("Level" + std::to_string(level), &row.object());
            Button& b = o.addComponent<Button>();
            // Rectangles are written in reference pixels of the screen, as scene files do.
            const float x = 120.0f + 250.0f * static_cast<float>(level - 1);
            // Level 1 starts at 120, inside the view's 100 to 700. Level 3 spans 620 to 820 and is
            // cut at the right edge, and level 10 starts at 2370, far outside.
            b.setRect({x, 320, 200, 120});
            CallBinding call;
            call.target = Ref<Component>(picker);
            call.operation = "Pick";
            // Each button carries its own level number, which is how the shared picker can tell
            // the clicks apart.
            call.argument = std::make_shared<Value>(level);
            b.addOnClick(call);
            Text& label = rt->createObject("Label", &o).addComponent<Text>();
            label.setRect({x, 360, 200, 40});
            label.setText("Level " + std::to_string(level));
        }
        // The touch controls take ownership of the source; bot only points at it and must not
        // outlive the runtime. The cast holds because the source handed over is a BotInput.
        bot = &static_cast<autoplay::BotInput&>(
            rt->service<TouchControls>().addSource(std::make_unique<autoplay::BotInput>(kFrame)));
        rt->frame(0);
        rt->frame(kFrame);
    }
    // The finger's state is forwarded before the frame runs, so the frame handles the press, move
    // or release the bot holds now and not the one before.
    void frame() {
        relay.forward(bot->held());
        rt->frame(kFrame);
    }
    /// Drags until the button is in view, as the bot does; false if it never gets there.
    bool scrollTo(const std::string& label, ScrollToward toward) {
        const PlayerView view(*rt);
        // The bound turns a row that never brings the button into view into a failed test instead
        // of an endless loop.
        for (int i = 0; i < 600; ++i) {
            // The step is asked for before each frame, so a button already in view returns without
            // running one, and a missing row ends the loop at once.
            const ScrollStep step = autoplay::bringIntoView(*bot, view, "Row", label, toward);
            if (step == ScrollStep::InView) {
                return true;
            }
            if (step == ScrollStep::NoRow) {
                return false;
            }
            frame();
        }
        return false;
    }
    void tap(const std::string& label) {
        // The button is looked up afresh, since a drag has moved it, and has to be in view by now:
        // the first test shows that one out of sight is not found. A failed assertion leaves only
        // this function, not the calling test.
        const auto button = PlayerView(*rt).buttonLabelled(label);
        ASSERT_TRUE(button) << label;
        autoplay::tapWidget(*bot, *button);
        // The tap is only queued above; these frames carry its press and release to the interface.
        for (int i = 0; i < 3; ++i) {
            frame();
        }
    }

    std::unique_ptr<Runtime> rt = makeRuntime();
    // Declared after rt because it is built from it, and so destroyed before it.
    PointerRelay relay{*rt};
    LevelPicker* picker = nullptr;
    autoplay::BotInput* bot = nullptr;
};

// The three screens differ in shape as well as size, so a drag or tap that mixed up screen and
// reference pixels would miss on some of them.
TEST(Gestures, TheRowIsDraggedUntilTheButtonIsWhollyInViewThenItIsTapped) {
    for (const Vector2 screen : {Vector2{1280, 720}, Vector2{2340, 1080}, Vector2{1024, 768}}) {
        SCOPED_TRACE(testing::Message() << screen.x << " x " << screen.y);
        Hub hub(screen);
        EXPECT_FALSE(PlayerView(*hub.rt).buttonLabelled("Level 10")) << "out of sight at first";
        ASSERT_TRUE(hub.scrollTo("Level 10", ScrollToward::End));
        hub.tap("Level 10");
        ASSERT_TRUE(hub.scrollTo("Level 1", ScrollToward::Start)) << "and back to the start";
        hub.tap("Level 1");
        // Back at the start, level 3 shows 80 of its 200 width, from 620 to the edge at 700.
        // Partly visible is not enough: the row must still be dragged until all of it shows.
        ASSERT_TRUE(hub.scrollTo("Level 3", ScrollToward::End)) << "one already half shown";
        hub.tap("Level 3");
        // The drags also press the pointer down on the row, so the exact list proves that none of
        // them was taken for a click.
        EXPECT_EQ(hub.picker->picked, (std::vector<int>{10, 1, 3})) << "each tap one click";
    }
}

TEST(Gestures, TheDrawnPanelIsTappedAndAMissingRowOrControlIsSaid) {
    Hub hub({1280, 720});
    const PlayerView view(*hub.rt);
    EXPECT_FALSE(autoplay::tapGui(*hub.bot, view, "Climb Off Top")) << "not drawn";
    // A refused tap must leave nothing queued, or the finger would still be occupied when the next
    // tap is asked for.
    EXPECT_FALSE(hub.bot->busy());
    ASSERT_TRUE(autoplay::tapGui(*hub.bot, view, "Climb"));
    for (int i = 0; i < 3; ++i) {
        hub.frame();
    }
    EXPECT_EQ(hub.picker->climbs, 1);
    EXPECT_EQ(autoplay::bringIntoView(*hub.bot, view, "Nowhere", "Level 1", ScrollToward::End),
              ScrollStep::NoRow);
    EXPECT_TRUE(hub.picker->picked.empty()) << "the panel's tap reached no level";
}

} // namespace
} // namespace canopy::test

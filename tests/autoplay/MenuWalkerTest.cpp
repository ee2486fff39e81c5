// The bot's way out of a level: a tap on the completion panel's Next that something drawn over
// the button took is made again, and the level counts as left once, when the panel has gone.

#include "app/autoplay/MenuWalker.hpp"
#include "app/PlayerView.hpp"
#include "app/PointerRelay.hpp"
#include "app/autoplay/BotInput.hpp"
#include "platform/input/TouchControls.hpp"
#include "platform/scene/SceneObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Interface.hpp"
#include "platform/ui/Text.hpp"
#include "support/TestRuntime.hpp"

#include <gtest/gtest.h>

namespace canopy::test {
namespace {

class CompletionPanel : public Component {
public:
    static void describe(TypeBuilder<CompletionPanel>& t) {
        t.operations<&CompletionPanel::Leave>();
    }
    void Leave() { object().setActive(false); }
};
// Registered under a name of its own, so that the Next button's binding can find Leave by name.
const TypeRegistration<CompletionPanel> panelType("MenuWalkerTestCompletionPanel");

// Builds a panel whose Next is covered by another button with no click action. A tap aimed at Next
// is lost while the cover is active and reaches Leave once it is switched off.
struct Screen {
    Screen() {
        rt->addService(std::make_unique<TouchControls>(*rt));
        rt->addService(std::make_unique<Interface>(*rt));
        SceneObject& manager = rt->createObject("GameManager");
        SceneObject& complete = rt->createObject("Complete", &manager);
        panel = &complete.addComponent<CompletionPanel>();
        Text& title = rt->createObject("Title", &complete).addComponent<Text>();
        title.setText("Level Complete");
        title.setRect({440, 100, 400, 80});
        Button& next = rt->createObject("Next", &complete).addComponent<Button>();
        next.setRect({540, 500, 200, 80});
        CallBinding leave;
        leave.target = Ref<Component>(panel);
        leave.operation = "Leave";
        next.addOnClick(leave);
        // Drawn after the panel, over its Next: it takes the press.
        cover = &rt->createObject("Cover").addComponent<Button>();
        // The cover spans 500 to 780 across and 480 to 600 down, and Next 540 to 740 and 500 to
        // 580, so no point of Next is left free.
        cover->setRect({500, 480, 280, 120});
        input = &static_cast<autoplay::BotInput&>(
            rt->service<TouchControls>().addSource(std::make_unique<autoplay::BotInput>(kFrame)));
        rt->frame(0);
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Forwarded anew for every frame, because what the input holds changes as a tap goes
            // from press to release.
            relay.forward(input->held());
            rt->frame(kFrame);
        }
    }
    /// One look of the walker, then the frames that deliver its tap.
    autoplay::MenuStep look(int& level) {
        // The step is decided before the frames below run, so it tells what the walker saw and
        // did, not whether the tap worked; that shows only at the next look. The level is passed
        // by reference, and the walker itself moves it on.
        const autoplay::MenuStep step = walker.walk(PlayerView(*rt), *input, level);
        frames(12);
        return step;
    }
    std::unique_ptr<Runtime> rt = makeRuntime();
    PointerRelay relay{*rt};
    CompletionPanel* panel = nullptr;
    Button* cover = nullptr;
    autoplay::BotInput* input = nullptr;
    // One walker serves all looks of a test, since it has to remember having tapped Next to know,
    // once the panel is gone, that a level was left.
    autoplay::MenuWalker walker;
};

TEST(MenuWalker, ALevelCountsAsLeftOnceItsCompletionPanelHasGoneNotWhenNextIsTapped) {
    Screen s;
    int level = 4;
    // Two lost taps in a row show that the walker goes on trying as long as the panel is there,
    // and that neither attempt counts the level.
    for (int lost = 0; lost < 2; ++lost) {
        SCOPED_TRACE(lost);
        EXPECT_EQ(s.look(level), autoplay::MenuStep::Leaving) << "Next tapped";
        EXPECT_TRUE(s.panel->object().activeSelf()) << "the cover took the tap";
        EXPECT_EQ(level, 4) << "the panel still shows: the level is not left";
    }
    s.cover->object().setActive(false);
    EXPECT_EQ(s.look(level), autoplay::MenuStep::Leaving) << "tapped again";
    EXPECT_FALSE(s.panel->object().activeSelf()) << "this tap took";
    EXPECT_EQ(level, 4) << "counted when seen gone, not at the tap";
    // With the panel gone there is nothing to tap, hence None, and this same look raises the level
    // from 4 to 5.
    EXPECT_EQ(s.look(level), autoplay::MenuStep::None);
    EXPECT_EQ(level, 5) << "the panel has gone: on to the next level";
    // The panel is still absent on this further look; counting on its absence alone would give 6.
    s.look(level);
    EXPECT_EQ(level, 5) << "and only once";
}

} // namespace
} // namespace canopy::test

// A full-screen advertisement on the shared pointer path, headless as in the window: while it
// is up it takes every press (a button under it and the drawn panel get nothing), the bot's
// view shows its close control where it is drawn, and a tap there closes the top one.

#include "app/PlayerView.hpp"
#include "app/PointerRelay.hpp"
#include "app/autoplay/BotInput.hpp"
#include "app/autoplay/Gestures.hpp"
#include "platform/ads/AdNetworks.hpp"
#include "platform/input/TouchControls.hpp"
#include "platform/scene/SceneObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/ImmediateGui.hpp"
#include "platform/ui/Interface.hpp"
#include "support/TestRuntime.hpp"

#include <gtest/gtest.h>

namespace canopy::test {
namespace {

// Counts presses that get through on two separate paths: taps by way of a Button's click binding,
// climbs by way of a button drawn in onGui.
class Tally : public Component {
public:
    // The click binding finds Tap by its name, so it has to be described as an operation.
    static void describe(TypeBuilder<Tally>& t) { t.operations<&Tally::Tap>(); }
    void Tap() { ++taps; }
    int taps = 0;
    int climbs = 0;

protected:
    void onGui() override {
        climbs += runtime().service<ImmediateGui>().button({20, 20, 200, 80}, "Climb");
    }
};
const TypeRegistration<Tally> tallyType("AdvertCloseTestTally");

// One complete runtime for one screen size, so no overlay or count carries over from one size to
// the next.
struct Screen {
    explicit Screen(Vector2 size)
        : ads(rt->addService(
              std::make_unique<AdNetworks>(*rt, AdConfig{}, AdNetworks::Mode::Scenario))) {
        rt->addService(std::make_unique<TouchControls>(*rt));
        rt->addService(std::make_unique<Interface>(*rt));
        rt->addService(std::make_unique<ImmediateGui>(*rt));
        rt->app().setScreenSize(static_cast<int>(size.x), static_cast<int>(size.y));
        tally = &rt->createObject("Tally").addComponent<Tally>();
        Button& play = rt->createObject("Play").addComponent<Button>();
        play.setRect({540, 300, 200, 60});
        CallBinding call;
        call.target = Ref<Component>(tally);
        call.operation = "Tap";
        play.addOnClick(call);
        // The touch controls take ownership of the bot's input; this pointer only borrows it and
        // must not outlive the runtime.
        bot = &static_cast<autoplay::BotInput&>(
            rt->service<TouchControls>().addSource(std::make_unique<autoplay::BotInput>(kFrame)));
        rt->frame(0);
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            // The held pointers go in before the frame runs, so that this same frame can react to
            // them.
            relay.forward(bot->held());
            rt->frame(kFrame);
        }
    }
    /// A tap at the widget's centre and the frames that deliver it.
    void tap(const SeenWidget& w) {
        autoplay::tapWidget(*bot, w);
        frames(3);
    }
    void tapPanel() {
        ASSERT_TRUE(autoplay::tapGui(*bot, PlayerView(*rt), "Climb"));
        frames(3);
    }
    // A failed ASSERT returns from this helper only, and the calling test continues. The load has
    // to complete before the advertisement is shown, and an empty string is the expected result.
    void raise(AdSlot slot) {
        ASSERT_EQ(ads.completeLoad(slot, true, ""), "");
        if (slot == AdSlot::Cached) {
            ads.cached().showInterstitial(CachedAdNetwork::kHomeScreen);
        } else {
            ads.third().showInterstitial();
        }
        ASSERT_TRUE(ads.topOverlay());
    }

    // Must stay the first member: ads and relay are initialised from it, and members are
    // initialised in the order they are declared.
    std::unique_ptr<Runtime> rt = makeRuntime();
    AdNetworks& ads;
    PointerRelay relay{*rt};
    Tally* tally = nullptr;
    autoplay::BotInput* bot = nullptr;
};

TEST(AdvertClose, AnAdvertisementTakesEveryPressUntilItsCloseControlIsTapped) {
    for (const Vector2 size : {Vector2{1280, 720}, Vector2{2340, 1080}, Vector2{1024, 768}}) {
        SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
        Screen s(size);
        // Built once, before any advertisement is up, and asked again after each change: its
        // answers follow the runtime's current state.
        const PlayerView view(*s.rt);
        EXPECT_FALSE(view.advertClose()) << "no advertisement up";
        // Read while nothing covers the button, so that the later taps can aim at the same place
        // under the advertisements. The size check protects the [0] below.
        const std::vector<SeenWidget> buttons = view.widgetsAt("Play");
        ASSERT_EQ(buttons.size(), 1u);

        // The order matters: Third goes up last and lies on top, so the first close has to leave
        // Cached.
        s.raise(AdSlot::Cached);
        s.raise(AdSlot::Third);
        const auto close = view.advertClose();
        ASSERT_TRUE(close);
        EXPECT_EQ(close->rect, AdNetworks::closeControlRect({0, 0, size.x, size.y}))
            << "where the window draws it";
        EXPECT_EQ(close->kind, SeenWidgetKind::Button);
        EXPECT_TRUE(close->interactable);

        s.tap(buttons[0]);
        s.tapPanel();
        EXPECT_EQ(s.tally->taps, 0) << "the button under the advertisement takes nothing";
        EXPECT_EQ(s.tally->climbs, 0) << "nor does the drawn panel";
        EXPECT_EQ(s.ads.openOverlays().size(), 2u) << "a press beside the close control";

        // Two advertisements are up and the tap spans several frames, so exactly one left shows
        // that a single tap does not close both.
        s.tap(*close);
        ASSERT_EQ(s.ads.openOverlays().size(), 1u) << "the top one closed";
        EXPECT_EQ(s.ads.topOverlay()->slot, AdSlot::Cached);
        ASSERT_TRUE(view.advertClose()) << "the one under it still shows its own";
        s.tap(*view.advertClose());
        EXPECT_FALSE(s.ads.topOverlay());
        EXPECT_FALSE(view.advertClose());

        // The same two presses as before now count. Totals of exactly 1 also show that the earlier
        // presses were dropped and not delivered late.
        s.tap(buttons[0]);
        s.tapPanel();
        EXPECT_EQ(s.tally->taps, 1) << "the game's own controls answer again";
        EXPECT_EQ(s.tally->climbs, 1);
    }
}

} // namespace
} // namespace canopy::test

// The canvas layout rule and the interface service's layout: the scale chosen from the
// screen, anchors, scroll views that move, clip and take only visible clicks, the pointer
// path (a drag is not a click, swipes glide) and widgets scaled by their object's scale.

#include "platform/ui/Button.hpp"
#include "platform/ui/CanvasLayout.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Interface.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/Text.hpp"
#include "support/TestRuntime.hpp"

#include <gtest/gtest.h>

namespace canopy::test {
namespace {

// Positions go through float scaling, so the sides are compared to a hundredth of a pixel rather
// than exactly.
void expectRect(const Rect& found, const Rect& expected) {
    EXPECT_NEAR(found.x, expected.x, 0.01f);
    EXPECT_NEAR(found.y, expected.y, 0.01f);
    EXPECT_NEAR(found.width, expected.width, 0.01f);
    EXPECT_NEAR(found.height, expected.height, 0.01f);
}

TEST(CanvasLayout, TheScaleMatchesTheHeightOrTheWidthOfNarrowScreens) {
    const struct {
        Vector2 screen;
        // The scale is the smaller of width / 1280 and height / 720. For 2340 x 1080 that is the
        // height's 1.5, not the width's 1.83; for 1024 x 768 it is the width's 0.8, not the
        // height's 1.07.
        float scale;
    } cases[] = {{{2340, 1080}, 1.5f}, {{1920, 1080}, 1.5f}, {{1280, 720}, 1},
                 {{1024, 768}, 0.8f},  {{800, 600}, 0.625f}, {{720, 1280}, 0.5625f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << " x " << c.screen.y);
        EXPECT_FLOAT_EQ(canvasScale(c.screen), c.scale);
    }
}

TEST(CanvasLayout, ARectangleKeepsItsOffsetFromItsAnchor) {
    const Rect pause{1160, 20, 100, 50};
    // The gap to the anchor is scaled and the anchor moves with the screen. Top right at 2340 x
    // 1080: the 20 pixels to the right edge become 30, so x is 2340 - 30 - 150 = 2160. Top centre:
    // 1160 is 520 right of the middle, so x is 1170 + 780 = 1950. A stretched side keeps both of
    // its gaps instead of its size: 2340 - 1740 - 30 leaves a width of 570.
    const struct {
        const char* name;
        Anchor anchor;
        Vector2 screen;
        Rect expected;
    } cases[] = {
        {"no anchor, reference screen", Anchor::TopLeft, {1280, 720}, pause},
        {"no anchor scales from the top left", Anchor::TopLeft, {2340, 1080}, {1740, 30, 150, 75}},
        {"top right, tall phone", Anchor::TopRight, {2340, 1080}, {2160, 30, 150, 75}},
        {"top right, 4:3", Anchor::TopRight, {1024, 768}, {928, 16, 80, 40}},
        {"top centre, tall phone", Anchor::TopCenter, {2340, 1080}, {1950, 30, 150, 75}},
        {"bottom right, 4:3", Anchor::BottomRight, {1024, 768}, {928, 208, 80, 40}},
        {"centre, 4:3", Anchor::MiddleCenter, {1024, 768}, {928, 112, 80, 40}},
        {"stretched across, tall phone", Anchor::TopStretch, {2340, 1080}, {1740, 30, 570, 75}},
        {"stretched both ways, 4:3", Anchor::Stretch, {1024, 768}, {928, 16, 80, 232}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectRect(anchoredRect(pause, c.anchor, kReferenceRect, {0, 0, c.screen.x, c.screen.y},
                                canvasScale(c.screen)),
                   c.expected);
    }
}

TEST(CanvasLayout, ScalingAboutTheCentreAndOverlaps) {
    expectRect(scaledAboutCentre({100, 100, 200, 100}, {0.5f, 0.5f}), {150, 125, 100, 50});
    // A scale of zero leaves an empty rectangle at the centre, not at the corner.
    expectRect(scaledAboutCentre({100, 100, 200, 100}, {0, 0}), {200, 150, 0, 0});
    EXPECT_TRUE(overlaps({0, 0, 10, 10}, {5, 5, 10, 10}));
    EXPECT_FALSE(overlaps({0, 0, 10, 10}, {10, 0, 10, 10})) << "touching edges do not overlap";
    expectRect(intersection({0, 0, 10, 10}, {5, 5, 10, 10}), {5, 5, 5, 5});
}

TEST(CanvasLayout, APinnedRectanglePutsItsPivotOnTheScreenPoint) {
    // A safe area 100 pixels in from the left at 1.5 screen pixels per reference pixel: the
    // bottom middle of a 40 x 10 bar on the screen point (700, 400).
    expectRect(pinnedAt({5, 5, 40, 10}, {0.5f, 1}, {700, 400}, {100, 0, 2240, 1080}, 1.5f),
               {380, 256.666f, 40, 10});
    expectRect(pinnedAt({0, 0, 40, 10}, {0, 0}, {100, 0}, {100, 0, 2240, 1080}, 1.5f),
               {0, 0, 40, 10});
}

/// Records which buttons were clicked, by number.
class Hits : public Component {
public:
    // Makes Hit known to the type system as an operation, which lets the buttons' call bindings
    // reach it by the string "Hit".
    static void describe(TypeBuilder<Hits>& t) { t.operations<&Hits::Hit>(); }
    void Hit(int which) { hits.push_back(which); }
    std::vector<int> hits;
};
const TypeRegistration<Hits> hitsType("InterfaceLayoutTestHits");

/// A panel anchored at the centre holding button 100, and a row of eight buttons (0 to 7)
/// 200 wide and 240 apart in a scroll view 1000 wide: the last ones start out of sight.
struct Screen {
    // `rt` is already set when this body runs, since its initialiser is applied first although it
    // stands last in the struct. The counter has to be made before the first button, because
    // `button` binds its click to it.
    Screen() {
        rt->addService(std::make_unique<Interface>(*rt));
        counter = &rt->createObject("Counter").addComponent<Hits>();
        SceneObject& panel = rt->createObject("Panel");
        Image& backdrop = panel.addComponent<Image>();
        backdrop.setRect({340, 100, 600, 400});
        backdrop.setAnchor(Anchor::MiddleCenter);
        // Children's rectangles are written in reference-screen pixels, not relative to the
        // parent; the panel matters for the anchor and the scale they follow.
        ok = &button(100, {540, 400, 200, 60}, &panel);
        SceneObject& rowObject = rt->createObject("Row");
        row = &rowObject.addComponent<ScrollView>();
        row->setRect({140, 600, 1000, 100});
        for (int i = 0; i < 8; ++i) {
            // The cards start at 160, 400, 640 and so on. The view ends at 1140, so card 4, at
            // 1120, shows a strip of 20 pixels, and cards 5 to 7 start wholly outside.
            const float x = 160 + 240.0f * static_cast<float>(i);
            cards.push_back(&button(i, {x, 610, 200, 80}, &rowObject));
            Text& label = rt->createObject("Label", &cards.back()->object()).addComponent<Text>();
            label.setRect({x + 10, 620, 180, 30});
            // The label lies over its card; as a raycast target it could take the tap meant for
            // the button below it.
            label.setRaycastTarget(false);
        }
    }
    Interface& ui() { return rt->service<Interface>(); }
    Button& button(int which, Rect rect, SceneObject* parent) {
        Button& b =
            rt->createObject("Button" + std::to_string(which), parent).addComponent<Button>();
        b.setRect(rect);
        CallBinding call;
        call.target = Ref<Component>(counter);
        call.operation = "Hit";
        // The button's number travels as the call's argument, so `hits` tells which button was
        // clicked and in what order.
        call.argument = std::make_shared<Value>(which);
        b.addOnClick(call);
        return b;
    }
    void screen(int w, int h) { rt->app().setScreenSize(w, h); }
    /// A finger's press and release at `p`, a frame apart, and the frame that delivers it.
    std::vector<int> tap(Vector2 p) {
        // Earlier clicks are dropped first, so the answer holds this tap's clicks alone and an
        // empty list means that nothing took it.
        counter->hits.clear();
        ui().pointerDown(0, p);
        rt->frame(kFrame);
        ui().pointerUp(0, p);
        rt->frame(kFrame);
        return counter->hits;
    }
    /// A finger down on the row at x 700, moved 300 px left in ten frames, still down (at 400).
    void dragRowLeft() {
        // Moving 30 pixels a frame gives the drag a steady speed for the glide tests to build on.
        // The finger is left down, so the caller has to lift it, at (400, 650).
        ui().pointerDown(0, {700, 650});
        rt->frame(kFrame);
        for (int i = 1; i <= 10; ++i) {
            ui().pointerMove(0, {700 - 30.0f * static_cast<float>(i), 650});
            rt->frame(kFrame);
        }
    }
    Rect rectOf(const Widget& w) { return ui().placement(w).rect; }
    Rect visibleOf(const Widget& w) { return ui().placement(w).visible; }

    // Owns every object the raw pointers below refer to, so they are good for as long as this
    // Screen lives.
    std::unique_ptr<Runtime> rt = makeRuntime();
    Hits* counter = nullptr;
    Button* ok = nullptr;
    ScrollView* row = nullptr;
    std::vector<Button*> cards;
};

TEST(InterfaceLayout, ChildrenFollowTheirAnchoredParentOnEveryScreen) {
    Screen s;
    // The reference screen reads as written.
    expectRect(s.rectOf(*s.ok), {540, 400, 200, 60});
    s.screen(2340, 1080);
    // The button has no anchor of its own and goes with its centred panel: its left edge is 100
    // left of the middle, so 1170 - 150 = 1020, and its top 40 below it, so 540 + 60 = 600.
    expectRect(s.rectOf(*s.ok), {1020, 600, 300, 90});
    s.screen(1024, 768);
    expectRect(s.rectOf(*s.ok), {432, 416, 160, 48});
    EXPECT_EQ(s.tap({512, 440}), std::vector<int>{100}) << "clicks land where it is drawn";
    // The point (700, 420) lies inside the rectangle as written, 540 to 740 across, but the button
    // is now drawn from 432 to 592.
    EXPECT_EQ(s.tap({700, 420}), std::vector<int>{}) << "not where it was written";
}

TEST(InterfaceLayout, AScrollViewMovesClipsAndOnlyTakesVisibleClicks) {
    Screen s;
    expectRect(s.rectOf(*s.cards[5]), {1360, 610, 200, 80});
    // A widget wholly out of view keeps its full `rect`, while `visible` shrinks to no size;
    // clicks go by the visible part.
    expectRect(s.visibleOf(*s.cards[5]), {1360, 610, 0, 0});
    expectRect(s.visibleOf(*s.cards[4]), {1120, 610, 20, 80}); // Clipped at the view's edge.
    EXPECT_EQ(s.tap({1130, 650}), std::vector<int>{4}) << "its visible part takes clicks";
    EXPECT_EQ(s.tap({1200, 650}), std::vector<int>{}) << "the part out of view takes none";
    // The first card starts 20 past the view's left edge and the last ends at 2040. With the same
    // 20 added after it, the content runs from 140 to 2060, which is 1920 wide, and the view shows
    // 1000 of that.
    EXPECT_EQ(s.ui().scrollRange(*s.row), 1920 - 1000)
        << "as much room after the last card as before the first";

    // A normalized position of 1 moves the content by the whole range of 920 pixels, so card 7
    // goes from 1840 to 920 and card 4 from 1120 to 200, under the tap at x 250 further down.
    s.row->setHorizontalNormalizedPosition(1);
    expectRect(s.rectOf(*s.cards[7]), {1840 - 920, 610, 200, 80});
    // Grandchildren move with the content.
    expectRect(s.rectOf(*s.cards[7]->object().child(0).getComponent<Text>()),
               {1850 - 920, 620, 180, 30});
    EXPECT_EQ(s.tap({1020, 650}), std::vector<int>{7});
    EXPECT_EQ(s.visibleOf(*s.cards[0]).width, 0) << "the first card is out of view now";
    EXPECT_EQ(s.tap({250, 650}), std::vector<int>{4});
}

TEST(InterfaceLayout, ADragScrollsWithoutClickingAndASwipeGlides) {
    Screen s;
    s.dragRowLeft();
    EXPECT_TRUE(s.ui().dragging(0));
    s.ui().pointerUp(0, {400, 650});
    // Read before the next frame, so it holds the drag alone: 300 pixels of a range of 920, with
    // no glide added yet.
    const float released = s.row->horizontalNormalizedPosition();
    EXPECT_NEAR(released, 300.0f / 920.0f, 1e-4f) << "the content follows the finger";
    s.rt->frame(kFrame);
    EXPECT_TRUE(s.counter->hits.empty()) << "a press that became a drag clicks nothing";
    for (int i = 0; i < 30; ++i) {
        s.rt->frame(kFrame);
    }
    const float glided = s.row->horizontalNormalizedPosition();
    EXPECT_GT(glided, released + 0.05f) << "a released swipe glides on";
    for (int i = 0; i < 300; ++i) {
        s.rt->frame(kFrame);
    }
    const float stopped = s.row->horizontalNormalizedPosition();
    s.rt->frame(kFrame);
    EXPECT_EQ(s.row->horizontalNormalizedPosition(), stopped) << "and comes to rest";

    s.row->setHorizontalNormalizedPosition(0.5f);
    // One notch of the wheel moves the content 120 pixels at once, without a frame in between.
    s.ui().wheel({700, 650}, -1);
    EXPECT_NEAR(s.row->horizontalNormalizedPosition(), 0.5f + 120.0f / 920.0f, 1e-4f);
    // The view covers y 600 to 700, so a pointer at y 100 is over something else.
    s.ui().wheel({700, 100}, -1);
    EXPECT_NEAR(s.row->horizontalNormalizedPosition(), 0.5f + 120.0f / 920.0f, 1e-4f)
        << "the wheel away from the view leaves it";
}

TEST(InterfaceLayout, ATapOnAGlidingViewStopsItAndClicksNothing) {
    Screen s;
    s.dragRowLeft();
    s.ui().pointerUp(0, {400, 650});
    s.rt->frame(kFrame);
    const float gliding = s.row->horizontalNormalizedPosition();
    s.rt->frame(kFrame);
    // This has to stop the test if it fails: on a row already at rest, the tap below would be an
    // ordinary click and would prove nothing about catching a glide.
    ASSERT_GT(s.row->horizontalNormalizedPosition(), gliding) << "the row glides";
    // The finger that stops the row lands on a card: the row stops, the card stays unpressed.
    const Vector2 onCard = centreOf(s.rectOf(*s.cards[4]));
    EXPECT_EQ(s.tap(onCard), std::vector<int>{});
    const float caught = s.row->horizontalNormalizedPosition();
    s.rt->frame(kFrame);
    EXPECT_EQ(s.row->horizontalNormalizedPosition(), caught) << "and stays where it was caught";
    // The card's place is asked for again instead of reusing `onCard`, so the tap lands on the
    // card wherever the row came to rest.
    EXPECT_EQ(s.tap(centreOf(s.rectOf(*s.cards[4]))), std::vector<int>{4})
        << "the next tap on the resting row clicks";
}

TEST(InterfaceLayout, APressAndReleaseOnDifferentButtonsClicksNeither) {
    Screen s;
    // The press is in the middle of the panel's button, 100, and the release is on card 0. Neither
    // may be counted: a click needs both ends on the same button.
    s.ui().pointerDown(0, {540 + 100, 400 + 30});
    s.ui().pointerUp(0, {200, 650}); // Far off, but not over a scroll view at the press.
    s.rt->frame(kFrame);
    EXPECT_TRUE(s.counter->hits.empty());
}

TEST(InterfaceLayout, AWidgetShrinksAboutItsCentreWithItsObjectsScale) {
    Screen s;
    SceneObject& panel = *s.rt->find("Panel");
    panel.transform().setLocalScale({0.5f, 0.5f, 1});
    // The panel's scale reaches the button, but the button shrinks about its own centre (640,
    // 430). Shrinking about the panel's centre, (640, 300), would have drawn it up to y 365.
    expectRect(s.rectOf(*s.ok), {590, 415, 100, 30});
    EXPECT_EQ(s.tap({550, 405}), std::vector<int>{}) << "its old corner is empty now";
    EXPECT_EQ(s.tap({640, 430}), std::vector<int>{100});
    panel.transform().setLocalScale({0, 0, 0});
    EXPECT_EQ(s.tap({640, 430}), std::vector<int>{}) << "shrunk away, it takes nothing";
}

TEST(InterfaceLayout, TheLayoutIsWorkedOutAgainOnlyWhenSomethingItReadsChanges) {
    Screen s;
    // Settles the layout that building the screen left to do, so the count taken next is a
    // baseline that frames and queries must not move.
    s.ui().layout();
    const std::uint64_t first = s.ui().layoutCount();
    for (int i = 0; i < 5; ++i) {
        s.rt->frame(kFrame);
        s.ui().widgetAt({640, 430});
        s.ui().layout();
    }
    EXPECT_EQ(s.ui().layoutCount(), first) << "frames and queries alone keep it";
    SceneObject& panel = *s.rt->find("Panel");
    // The panel is hidden and shown before the layout is asked for, so by then the widgets are
    // just as they were and the old result still serves.
    panel.setActive(false);
    panel.setActive(true);
    s.ui().layout();
    EXPECT_EQ(s.ui().layoutCount(), first) << "showing a panel again keeps it";

    // The changes run one after another on the same screen and add up, so a new entry must set a
    // value that differs from what the earlier ones left. Exactly one more layout is expected for
    // each: none would mean a stale result, two would mean wasted work.
    const struct {
        const char* name;
        std::function<void(Screen&)> change;
    } changes[] = {
        {"screen size", [](Screen& x) { x.screen(1024, 768); }},
        {"rectangle",
         [](Screen& x) {
             x.ok->setRect({0, 0, 10, 10});
         }},
        {"anchor", [](Screen& x) { x.ok->setAnchor(Anchor::BottomRight); }},
        {"scroll position", [](Screen& x) { x.row->setHorizontalNormalizedPosition(0.3f); }},
        {"new widget", [](Screen& x) { x.rt->createObject("New").addComponent<Image>(); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        const std::uint64_t before = s.ui().layoutCount();
        c.change(s);
        s.ui().layout();
        EXPECT_EQ(s.ui().layoutCount(), before + 1);
    }
}

TEST(InterfaceLayout, AWidgetHoldingNoOthersMovesAloneToWhereAWholeLayoutPutsIt) {
    Screen s;
    // A scale other than 1 and a scrolled row make the short way account for both; on the
    // reference screen at rest, leaving either out could go unnoticed.
    s.screen(2340, 1080);
    s.row->setHorizontalNormalizedPosition(0.5f);
    SceneObject& card = s.cards[5]->object();
    Text* label = card.findChild("Label")->getComponent<Text>();
    s.ui().layout();
    const std::uint64_t before = s.ui().layoutCount();
    // In reference pixels the label moves to 1560 - 460 = 1100 and the row ends at 1140, so 40 of
    // its 100 pixels stay visible: 60 of 150 on this screen.
    label->setRect({1560, 640, 100, 30}); // Past the row's right edge.
    // Kept as a copy, because the whole layout forced below works the placement out anew and the
    // two are then compared.
    const WidgetPlacement moved = s.ui().placement(*label);
    EXPECT_EQ(s.ui().layoutCount(), before + 1);
    // Nothing in the scene has changed since the label moved, so the full walk must arrive at the
    // same rectangles as the single move did.
    s.ui().widgetsChanged(); // The whole layout, walking the scene.
    const WidgetPlacement whole = s.ui().placement(*label);
    expectRect(moved.rect, whole.rect);
    expectRect(moved.visible, whole.visible); // Clipped to the row as before.
    EXPECT_LT(moved.visible.width, moved.rect.width) << "the row's edge cuts it";

    // A widget that holds others moves them too: the whole layout follows it.
    s.cards[5]->setRect({1400, 610, 200, 80});
    s.ui().layout();
    s.ui().widgetsChanged();
    expectRect(s.rectOf(*label), s.ui().placement(*label).rect);
}

} // namespace
} // namespace canopy::test

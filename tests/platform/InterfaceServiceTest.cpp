// The interface services: widget clicks delivered at the start of a frame, hit-testing by
// rectangle, and the immediate-mode interface answering presses in the next pass only.

#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/ImmediateGui.hpp"
#include "platform/ui/Interface.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/Toggle.hpp"
#include "support/TestRuntime.hpp"

#include <gtest/gtest.h>

namespace canopy::test {
namespace {

/// Counts clicks; stands in for the game component a button calls.
class ClickCounter : public Component {
public:
    // The operation name registered here must match the one Screen::button writes into its
    // CallBinding, since the binding finds Count by that string and not by a pointer.
    static void describe(TypeBuilder<ClickCounter>& t) {
        t.field("clicks", &ClickCounter::clicks).operation("Count", &ClickCounter::Count);
    }
    void Count(int amount) { clicks += amount; }
    int clicks = 0;
};
const TypeRegistration<ClickCounter> counterType("InterfaceServiceTestCounter");

// A runtime with the Interface service and one ClickCounter. The counter sits on its own "Manager"
// object, so a test can hide or destroy a button and still read the total. The pointer is not
// owning and is valid as long as rt lives.
struct Screen {
    Screen() {
        rt->addService(std::make_unique<Interface>(*rt));
        counter = &rt->createObject("Manager").addComponent<ClickCounter>();
    }
    Interface& ui() { return rt->service<Interface>(); }
    // Makes a button whose click adds amount to the shared counter. Giving buttons different
    // amounts lets the total show which one was clicked: with 1 and 10, a total of 11 means one
    // click on each.
    Button& button(const std::string& name, Rect rect, int amount, SceneObject* parent = nullptr) {
        Button& b = rt->createObject(name, parent).addComponent<Button>();
        b.setRect(rect);
        CallBinding call;
        call.target = Ref<Component>(counter);
        call.operation = "Count";
        call.argument = std::make_shared<Value>(amount);
        b.addOnClick(call);
        return b;
    }

    // The default initialiser runs before the constructor's body, which already needs the runtime
    // to add the service and create the counter's object.
    std::unique_ptr<Runtime> rt = makeRuntime();
    ClickCounter* counter = nullptr;
};

TEST(InterfaceService, QueuedClicksAreDeliveredAtTheStartOfTheNextFrame) {
    Screen s;
    Button& play = s.button("Play", {0, 0, 100, 30}, 1);
    s.ui().queuePress(play);
    // This goes by position where the line above goes by widget. The point lies inside the 100 by
    // 30 button, so both routes reach it and the total becomes 1 + 1 = 2.
    s.ui().queueClick({50, 15});
    EXPECT_EQ(s.counter->clicks, 0) << "nothing happens before the frame";
    s.rt->frame(kFrame);
    EXPECT_EQ(s.counter->clicks, 2);
    EXPECT_EQ(s.ui().pendingClicks(), 0u);
    s.rt->frame(kFrame);
    EXPECT_EQ(s.counter->clicks, 2) << "each click is delivered once";
}

TEST(InterfaceService, AClickGoesThroughOnlyIfItsButtonCanTakeItWhenDelivered) {
    struct Case {
        const char* name;
        // Runs between queueing and the frame, so the button can still take clicks when the click
        // is queued and has changed by the time it is delivered.
        std::function<void(Button&)> afterQueueing;
        int clicks;
    };
    const Case cases[] = {
        {"unchanged", [](Button&) {}, 1},
        {"made non-interactable", [](Button& b) { b.setInteractable(false); }, 0},
        {"hidden", [](Button& b) { b.object().setActive(false); }, 0},
        {"destroyed", [](Button& b) { b.runtime().destroy(b.object()); }, 0},
    };
    // Both ways of queueing must give the same count for the same change, so the four cases run
    // once for each, every time on a fresh Screen.
    for (const bool byPointer : {false, true}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(testing::Message() << k.name << (byPointer ? " (pointer)" : " (tool)"));
            Screen s;
            Button& play = s.button("Play", {0, 0, 100, 30}, 1);
            if (byPointer) {
                s.ui().queueClick({10, 10});
            } else {
                s.ui().queuePress(play);
            }
            // In the destroyed case play dangles once the object is freed, so after the frames
            // nothing but the counter is read.
            k.afterQueueing(play);
            s.rt->frame(kFrame);
            s.rt->frame(kFrame); // A destroyed button is freed after the first frame.
            EXPECT_EQ(s.counter->clicks, k.clicks);
        }
    }
}

TEST(InterfaceService, APointerClickReachesTheTopmostWidgetUnderIt) {
    Screen s;
    // The three rectangles nest: Back covers 0 to 200 both ways, Ok covers x 50 to 150 and y 50 to
    // 80, and the label lies within Ok. So (60, 60) is in all three, (10, 10) in Back alone and
    // (300, 10) in none.
    s.button("Back", {0, 0, 200, 200}, 1);
    SceneObject& popup = s.rt->createObject("Popup");
    // Ok is a child of Popup, so deactivating the popup below takes the button and its label out
    // of the way together.
    Button& ok = s.button("Ok", {50, 50, 100, 30}, 10, &popup);
    Text& label = s.rt->createObject("Label", &ok.object()).addComponent<Text>();
    label.setRect({55, 55, 90, 20});

    EXPECT_EQ(s.ui().widgetAt({60, 60}), &label) << "the last drawn is on top";
    EXPECT_EQ(s.ui().clickTargetAt({60, 60}), &ok) << "a label passes the click to its button";
    EXPECT_EQ(s.ui().clickTargetAt({10, 10}), s.rt->find("Back")->getComponent<Button>());
    EXPECT_EQ(s.ui().clickTargetAt({300, 10}), nullptr);

    s.ui().queueClick({60, 60});
    s.rt->frame(kFrame);
    EXPECT_EQ(s.counter->clicks, 10);

    popup.setActive(false);
    s.ui().queueClick({60, 60});
    s.rt->frame(kFrame);
    EXPECT_EQ(s.counter->clicks, 11) << "a hidden popup lets the click through to what is below";

    popup.setActive(true);
    // Created last, outside the popup, so it is drawn over the buttons. It has no click action of
    // its own, so the click ends there and the total does not move.
    Image& shade = s.rt->createObject("Shade").addComponent<Image>();
    shade.setRect({0, 0, 400, 400});
    s.ui().queueClick({60, 60});
    s.rt->frame(kFrame);
    EXPECT_EQ(s.counter->clicks, 11) << "an image over the buttons takes the click";
    // Still drawn on top, but hit-testing now skips it, so the same click reaches Ok again: 11 +
    // 10 = 21.
    shade.setRaycastTarget(false);
    s.ui().queueClick({60, 60});
    s.rt->frame(kFrame);
    EXPECT_EQ(s.counter->clicks, 21);
}

TEST(InterfaceService, PressesOnNoWidgetDragPinchAndZoomTheWorld) {
    Screen s;
    s.button("Play", {0, 0, 100, 30}, 1);
    // Runs one frame and returns a copy of its gesture, so a saved result such as dragged is not
    // changed by later frames. Two calls in a row compare two frames.
    const auto frame = [&] {
        s.rt->frame(kFrame);
        return s.ui().worldGesture();
    };
    // A press on the button is the button's, however far it then moves.
    s.ui().pointerDown(1, {50, 15});
    s.ui().pointerMove(1, {400, 15});
    EXPECT_EQ(frame().drag, Vector2());
    // Read without running another frame, so it is the gesture of the frame just checked.
    EXPECT_FALSE(s.ui().worldGesture().held);
    s.ui().pointerUp(1, {400, 15});

    // One finger on the world: its moves between two frames add up, frame by frame.
    s.ui().pointerDown(2, {600, 300});
    s.ui().pointerMove(2, {620, 300});
    // The two moves are (20, 0) and (30, 10), which add up to the drag of (50, 10) expected from
    // one frame.
    s.ui().pointerMove(2, {650, 310});
    const WorldGesture dragged = frame();
    EXPECT_EQ(dragged.drag, Vector2(50, 10));
    EXPECT_TRUE(dragged.held);
    EXPECT_EQ(frame().drag, Vector2()) << "held still";
    s.ui().pointerUp(2, {650, 310});
    EXPECT_FALSE(frame().held);

    // Two fingers pinch: the spread's change, and no drag.
    s.ui().pointerDown(3, {500, 300});
    s.ui().pointerDown(4, {700, 300});
    // The fingers start 200 apart and end 300 apart, and 300 / 200 = 1.5. The pinch is a ratio, so
    // its resting value is 1 and not 0.
    s.ui().pointerMove(4, {800, 300});
    const WorldGesture pinched = frame();
    EXPECT_FLOAT_EQ(pinched.pinch, 1.5f);
    EXPECT_EQ(pinched.drag, Vector2());
    EXPECT_FLOAT_EQ(frame().pinch, 1) << "no change, no pinch";
    s.ui().pointerUp(3, {500, 300});
    s.ui().pointerUp(4, {800, 300});

    s.ui().wheel({600, 300}, 2);
    EXPECT_EQ(frame().wheel, 2);
    // A wheel turn is reported by one frame and is gone from the next.
    EXPECT_EQ(frame().wheel, 0);
}

TEST(InterfaceService, APointerClickOnAToggleFlipsIt) {
    Screen s;
    Toggle& sound = s.rt->createObject("Sound").addComponent<Toggle>();
    sound.setRect({0, 0, 50, 50});
    s.ui().queueClick({5, 5});
    s.rt->frame(kFrame);
    EXPECT_TRUE(sound.isOn());
    // A toggle can be pressed by widget as a button can; this second flip brings it back to off.
    s.ui().queuePress(sound);
    s.rt->frame(kFrame);
    EXPECT_FALSE(sound.isOn());
}

/// An action panel drawn in the immediate-mode pass, as a component would draw one.
class Panel : public Component {
public:
    static void describe(TypeBuilder<Panel>&) {}
    bool drawJump = true;
    bool crouch = false;
    float charge = 0;
    int jumps = 0;
    // Gets one entry for each pass that draws "Jump", so it shows in which pass a press was
    // answered and not just how many were.
    std::vector<bool> jumpAnswers;

protected:
    // The drawing order sets the indexes the tests use in lastPass(): label 0, "Jump" 1, toggle 2,
    // slider 3. With drawJump off, the toggle and slider move down by one.
    void onGui() override {
        ImmediateGui& gui = runtime().service<ImmediateGui>();
        gui.label({0, 0, 100, 30}, "Actions");
        if (drawJump) {
            const bool pressed = gui.button({25, 15, 100, 30}, "Jump");
            jumpAnswers.push_back(pressed);
            jumps += pressed ? 1 : 0;
        }
        // The gui is handed the current state and returns the new one. Without storing the result,
        // a press would be lost in the following pass.
        crouch = gui.toggle({500, 15, 100, 30}, crouch, "Crouch");
        charge = gui.horizontalSlider({610, 15, 100, 30}, charge, 0, 1);
    }
};
const TypeRegistration<Panel> panelType("InterfaceServiceTestPanel");

// Unlike FoldedScreen, this runs no frame while it is built, so lastPass() stays empty until a
// test runs the first one.
struct GuiScreen {
    GuiScreen() {
        rt->addService(std::make_unique<ImmediateGui>(*rt));
        panel = &rt->createObject("Player").addComponent<Panel>();
    }
    ImmediateGui& gui() { return rt->service<ImmediateGui>(); }
    std::unique_ptr<Runtime> rt = makeRuntime();
    Panel* panel = nullptr;
};

TEST(InterfaceImmediateGui, ThePassDrawnLastStaysReadable) {
    GuiScreen s;
    EXPECT_TRUE(s.gui().lastPass().empty());
    s.rt->frame(kFrame);
    const auto& drawn = s.gui().lastPass();
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(drawn[0].kind, GuiControlKind::Label);
    EXPECT_EQ(drawn[1].label, "Jump");
    EXPECT_EQ(drawn[1].rect, (Rect{25, 15, 100, 30}));
    EXPECT_EQ(drawn[2].kind, GuiControlKind::Toggle);
    EXPECT_EQ(drawn[3].kind, GuiControlKind::Slider);
    // The two lookups differ in what they accept: this one finds controls that can be pressed,
    // while drawnInLastPass also finds labels.
    EXPECT_NE(s.gui().pressableInLastPass("Jump"), nullptr);
    EXPECT_EQ(s.gui().pressableInLastPass("Actions"), nullptr) << "a label cannot be pressed";
    EXPECT_NE(s.gui().drawnInLastPass("Actions"), nullptr);

    s.panel->drawJump = false;
    s.rt->frame(kFrame);
    EXPECT_EQ(s.gui().drawnInLastPass("Jump"), nullptr) << "each pass replaces the last";
}

TEST(InterfaceImmediateGui, AQueuedPressIsAnsweredByTheNextPassOnly) {
    GuiScreen s;
    s.rt->frame(kFrame);
    s.gui().queuePress("Jump");
    EXPECT_EQ(s.panel->jumps, 0) << "results come in the pass, not when queued";
    s.rt->frame(kFrame);
    s.rt->frame(kFrame);
    // The three entries are the frame before the press was queued, the frame that answered it, and
    // the one after.
    EXPECT_EQ(s.panel->jumpAnswers, (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(s.gui().lastPass()[1].pressed == false);

    // A press for a control the next pass does not draw is dropped with that pass.
    s.panel->drawJump = false;
    // The pass without "Jump" uses up this press. If it were kept, the frame after drawJump
    // returns would raise jumps to 2.
    s.gui().queuePress("Jump");
    s.rt->frame(kFrame);
    s.panel->drawJump = true;
    s.rt->frame(kFrame);
    EXPECT_EQ(s.panel->jumps, 1);
}

TEST(InterfaceImmediateGui, APressedToggleReturnsItsFlippedState) {
    GuiScreen s;
    s.rt->frame(kFrame);
    s.gui().queuePress("Crouch");
    s.rt->frame(kFrame);
    EXPECT_TRUE(s.panel->crouch);
    // No press is queued here, so the toggle is given true and returns true. A second press is
    // needed to get false.
    s.rt->frame(kFrame);
    EXPECT_TRUE(s.panel->crouch) << "the state is the component's; the toggle only hands it back";
    EXPECT_TRUE(s.gui().lastPass()[2].on);
    s.gui().queuePress("Crouch");
    s.rt->frame(kFrame);
    EXPECT_FALSE(s.panel->crouch);
}

TEST(InterfaceImmediateGui, PointerClicksPressTheControlUnderThemAndSetSliders) {
    GuiScreen s;
    // The point also lies in the "Actions" label, which covers x 0 to 100 and y 0 to 30, but a
    // label takes no press, so the button gets it. No pass has been drawn yet; the click waits for
    // the first one.
    s.gui().queueClick({30, 20});  // On "Jump".
    // The slider starts at x 610 and is 100 wide, so (635 - 610) / 100 = 0.25 of the range 0 to 1.
    s.gui().queueClick({635, 20}); // A quarter along the slider.
    s.rt->frame(kFrame);
    EXPECT_EQ(s.panel->jumps, 1);
    EXPECT_FLOAT_EQ(s.panel->charge, 0.25f);
    s.gui().queueClick({900, 900});
    s.rt->frame(kFrame);
    EXPECT_EQ(s.panel->jumps, 1);

    // A separate gui that is not added to the runtime as a service, so no queued click or press
    // bears on the values it returns.
    ImmediateGui gui(*s.rt);
    EXPECT_FLOAT_EQ(gui.horizontalSlider({0, 0, 10, 10}, 3, 0, 1), 1)
        << "a slider clamps what it is given";
    EXPECT_FLOAT_EQ(gui.horizontalSlider({0, 0, 10, 10}, -3, 0, 1), 0);
}

/// A panel behind a fold, a hold beside it, a button held at the right edge.
class FoldedPanel : public Component {
public:
    static void describe(TypeBuilder<FoldedPanel>&) {}
    bool sprint = false;
    int jumps = 0;
    // Gets one value per pass, starting with the pass FoldedScreen runs in its constructor.
    std::vector<float> held;

protected:
    // The controls between beginFold and endFold are called whether or not the fold is open. While
    // it is closed, the button answers false and the toggle returns the value it was given, so the
    // panel needs no branch of its own.
    void onGui() override {
        ImmediateGui& gui = runtime().service<ImmediateGui>();
        gui.beginFold({25, 15, 110, 40}, "Actions");
        jumps += gui.button({25, 65, 100, 30}, "Jump") ? 1 : 0;
        sprint = gui.toggle({25, 100, 100, 30}, sprint, "Sprint");
        gui.endFold();
        held.push_back(gui.hold({600, 300, 80, 100}, "Up / Down"));
        // Applies to the controls drawn after it, so it has to follow those that stay at the left.
        gui.setAnchor(Anchor::TopRight);
        gui.button({1160, 62, 100, 50}, "Corner");
    }
};
const TypeRegistration<FoldedPanel> foldedType("InterfaceServiceTestFoldedPanel");

struct FoldedScreen {
    FoldedScreen() {
        rt->addService(std::make_unique<Interface>(*rt));
        rt->addService(std::make_unique<ImmediateGui>(*rt));
        panel = &rt->createObject("Player").addComponent<FoldedPanel>();
        // Draws the first pass, so tests can look up controls at once and find the fold still
        // closed.
        rt->frame(kFrame);
    }
    ImmediateGui& gui() { return rt->service<ImmediateGui>(); }
    std::unique_ptr<Runtime> rt = makeRuntime();
    FoldedPanel* panel = nullptr;
};

TEST(InterfaceImmediateGui, AClosedFoldNeitherDrawsNorAnswersItsControls) {
    FoldedScreen s;
    // Points at a control of the last pass, which the next one replaces, so it is used before any
    // further frame and looked up again afterwards.
    const GuiControl* fold = s.gui().pressableInLastPass("Actions");
    ASSERT_NE(fold, nullptr);
    EXPECT_TRUE(fold->fold);
    EXPECT_FALSE(fold->on) << "folded at first";
    EXPECT_EQ(s.gui().drawnInLastPass("Jump"), nullptr);
    // Tells a control hidden behind a closed fold from one the panel did not ask for at all;
    // drawnInLastPass gives nullptr for both.
    EXPECT_TRUE(s.gui().foldedInLastPass("Jump"));
    EXPECT_NE(s.gui().drawnInLastPass("Up / Down"), nullptr) << "outside the fold";

    // Set to true beforehand, so that a folded toggle answering false would show up.
    s.panel->sprint = true;
    s.gui().queuePress("Jump");
    s.gui().queueClick({30, 70});
    s.rt->frame(kFrame);
    EXPECT_EQ(s.panel->jumps, 0) << "neither a named press nor a click reaches a folded button";
    EXPECT_TRUE(s.panel->sprint) << "a folded toggle keeps its value";

    // A finger on the fold's button opens it; its controls show and answer from then on.
    EXPECT_TRUE(s.gui().pointerDown(-1, centreOf(s.gui().pressableInLastPass("Actions")->rect)));
    s.rt->frame(kFrame);
    EXPECT_TRUE(s.gui().pressableInLastPass("Actions")->on);
    ASSERT_NE(s.gui().pressableInLastPass("Jump"), nullptr);
    s.gui().queuePress("Jump");
    s.rt->frame(kFrame);
    // The count is 1 and not more, so the press and click made while the fold was closed were
    // dropped, not saved until it opened.
    EXPECT_EQ(s.panel->jumps, 1);

    s.gui().queuePress("Actions");
    s.rt->frame(kFrame);
    EXPECT_EQ(s.gui().drawnInLastPass("Jump"), nullptr) << "pressed again, it folds";
    EXPECT_FALSE(s.gui().openFoldHolding("Corner")) << "no fold holds a control drawn outside";
    EXPECT_TRUE(s.gui().openFoldHolding("Jump")) << "a tool opens the fold holding a control";
    // Opening the fold takes effect in the next pass, so a frame has to run before its controls
    // can be found.
    s.rt->frame(kFrame);
    EXPECT_NE(s.gui().drawnInLastPass("Jump"), nullptr);
}

TEST(InterfaceImmediateGui, AHoldFollowsTheFingerUntilItLifts) {
    FoldedScreen s;
    // Copied by value, so the rectangle stays usable after later passes replace the control it
    // came from.
    const Rect hold = s.gui().pressableInLastPass("Up / Down")->rect;
    EXPECT_TRUE(s.gui().pointerDown(7, {hold.x + 10, hold.y + 10}));
    s.rt->frame(kFrame);
    // The same finger goes from 10 below the top edge to 10 above the bottom edge. The upper part
    // answers 1 and the lower part -1.
    s.gui().pointerMove(7, {hold.x + 10, hold.y + hold.height - 10});
    s.rt->frame(kFrame);
    s.gui().pointerUp(7);
    s.rt->frame(kFrame);
    s.gui().queuePress("Up / Down"); // A tool's press holds it up for one pass.
    s.rt->frame(kFrame);
    s.rt->frame(kFrame);
    // In order: the constructor's pass, finger down near the top, moved near the bottom, lifted,
    // the named press, and the pass after it.
    EXPECT_EQ(s.panel->held, (std::vector<float>{0, 1, -1, 0, 1, 0}));
    EXPECT_FALSE(s.gui().pointerDown(8, {hold.x - 5, hold.y})) << "beside it, nothing is held";
}

TEST(InterfaceImmediateGui, ControlsAreLaidOutOnTheCanvasWithinTheSafeArea) {
    FoldedScreen s;
    s.rt->app().setScreenSize(2340, 1080);
    s.rt->app().setSafeInsets({.left = 100, .top = 0, .right = 0, .bottom = 0});
    // Rectangles are those of the last pass, so a new size or inset shows up only after another
    // frame. "Actions" then lands at x 100 + 25 * 1.5 = 137.5 and y 15 * 1.5 = 22.5.
    s.rt->frame(kFrame);
    // The safe area is 2240 x 1080: the canvas scale is 1.5, the top left corner at x 100.
    EXPECT_EQ(s.gui().drawnInLastPass("Actions")->rect, (Rect{137.5f, 22.5f, 165, 60}));
    // The right edge is 2160 + 150 = 2310, which leaves 30 to the edge of the screen, or 20 before
    // scaling. Placed from the left like "Actions", it would start at 100 + 1160 * 1.5 = 1840.
    EXPECT_EQ(s.gui().drawnInLastPass("Corner")->rect, (Rect{2160, 93, 150, 75}))
        << "held at the right edge";
    s.rt->app().setScreenSize(800, 600);
    s.rt->app().setSafeInsets({});
    s.rt->frame(kFrame);
    // The scale is now 0.625 and the inset is gone: 25 * 0.625 = 15.625, 15 * 0.625 = 9.375 and
    // 110 * 0.625 = 68.75.
    EXPECT_EQ(s.gui().drawnInLastPass("Actions")->rect, (Rect{15.625f, 9.375f, 68.75f, 25}))
        << "on a 4:3 screen the panel shrinks with the canvas";
}

} // namespace
} // namespace canopy::test

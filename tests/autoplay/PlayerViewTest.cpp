// What the bot's view of the game shows: active objects with their poses, shown widgets as laid
// out (a button found by its label, a fill), the drawn immediate-mode controls; and nothing at
// all of an inactive object, nor of a widget scrolled out of sight.

#include "app/PlayerView.hpp"
#include "platform/scene/SceneObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/ImmediateGui.hpp"
#include "platform/ui/Interface.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/Text.hpp"
#include "support/TestRuntime.hpp"

#include <gtest/gtest.h>

namespace canopy::test {
namespace {

// Builds a small live scene, runs two frames over it and checks what a PlayerView reports against
// what was placed there. The drawer component issues two immediate-mode controls from onGui, and
// World puts one copy under an open object and one under a closed panel, so the number of controls
// tells whether the closed one drew. World's constructor fills the scene first and hides parts of
// it before the frames run, and the tests then query the view by tag, name, path and label. The
// view holds on to the runtime, so World must outlive it.
class PanelDrawer : public Component {
public:
    static void describe(TypeBuilder<PanelDrawer>&) {}

protected:
    void onGui() override {
        auto& gui = runtime().service<ImmediateGui>();
        gui.label({10, 10, 100, 20}, "Hint");
        gui.button({900, 500, 160, 60}, "Climb Off Top");
    }
};
const TypeRegistration<PanelDrawer> drawerType("PlayerViewTestPanelDrawer");

// Most objects come in pairs, one that must be seen and one that must not: hidden by its own flag,
// by its parent's, by a disabled component or by scrolling. The tests rely on the exact names,
// positions and rectangles set here.
struct World {
    World() {
        rt->addService(std::make_unique<Interface>(*rt));
        rt->addService(std::make_unique<ImmediateGui>(*rt));
        SceneObject& levels = rt->createObject("Levels");
        SceneObject& near = rt->createObject("Stone", &levels);
        near.setTag("Stone");
        // The two stones share name, tag and parent and differ in position alone, so the order of
        // a result shows which point it was measured from.
        near.transform().setPosition({3, 0, 0});
        SceneObject& far = rt->createObject("Stone", &levels);
        far.setTag("Stone");
        far.transform().setPosition({30, 0, 0});
        SceneObject& unlit = rt->createObject("Destination", &levels);
        unlit.setTag("Destination");
        unlit.setActive(false);
        SceneObject& hidden = rt->createObject("Reveal", &levels);
        hidden.setActive(false);
        // The child keeps its own active flag; what hides it is its parent. A view that looked at
        // the object's own flag alone would report this enemy.
        rt->createObject("Tribe1", &hidden).setTag("Enemy");

        Button& play = rt->createObject("Play").addComponent<Button>();
        play.setRect({100, 100, 200, 60});
        Text& label = rt->createObject("Label", &play.object()).addComponent<Text>();
        label.setText("Level 2");
        label.setRect({110, 110, 180, 40});
        Image& bar = rt->createObject("HealthBar").addComponent<Image>();
        bar.setRect({0, 0, 100, 10});
        bar.setFillAmount(0.25f);
        Text& notice = rt->createObject("Notice").addComponent<Text>();
        notice.setText("You found the axe");
        notice.object().setActive(false);
        ScrollView& row = rt->createObject("Row").addComponent<ScrollView>();
        row.setRect({0, 400, 600, 120});
        // The row is 600 wide over 2000 of content, so there is something to scroll to.
        row.setContentWidth(2000);
        Button& last = rt->createObject("Level10", &row.object()).addComponent<Button>();
        // Spans x 1700 to 1900: inside the content, but far past the row's right edge at 600 while
        // nothing has been scrolled.
        last.setRect({1700, 410, 200, 100});
        rt->createObject("Drawer").addComponent<PanelDrawer>();
        // A panel saved hidden: its button, its label and what it draws are active themselves.
        SceneObject& closed = rt->createObject("Closed");
        Button& go = rt->createObject("Go", &closed).addComponent<Button>();
        go.setRect({700, 100, 200, 60});
        Text& goLabel = rt->createObject("Label", &go.object()).addComponent<Text>();
        goLabel.setText("Go");
        goLabel.setRect({710, 110, 180, 40});
        rt->createObject("Drawer", &closed).addComponent<PanelDrawer>();
        // Closing the parent comes after its children are built and before the first frame, so the
        // drawer below it never gets a frame in which it is visible.
        closed.setActive(false);
        Text& off = rt->createObject("Off").addComponent<Text>();
        off.setText("switched off");
        off.setRect({0, 200, 100, 20});
        // Here the object stays active and the component alone is off, a different case from the
        // closed panel.
        off.setEnabled(false);
        // The frames must follow all the set-up above: the tests read widgets as laid out and
        // controls as drawn, and both come from running frames.
        rt->frame(0);
        rt->frame(kFrame);
    }
    std::unique_ptr<Runtime> rt = makeRuntime();
};

TEST(PlayerView, ShowsActiveObjectsNearestFirstAndNothingOfAnInactiveOne) {
    World w;
    const PlayerView view(*w.rt);
    // From x = 40 the stone at 30 is 10 away and the one at 3 is 37 away, so the stone created
    // second must come first.
    const auto stones = view.tagged("Stone", {40, 0, 0});
    ASSERT_EQ(stones.size(), 2u);
    EXPECT_EQ(stones[0].position.x, 30) << "nearest first";
    EXPECT_EQ(stones[0].path, "Levels/Stone");
    EXPECT_NEAR(stones[0].yaw, 0, 1e-4);
    // Measured from the origin the order turns round: 3 away against 30.
    EXPECT_EQ(view.named("Stone", {}).front().position.x, 3);

    // Bare names and full paths are both tried, since a lookup by either could leak a hidden
    // object.
    for (const char* name :
         {"Destination", "Levels/Destination", "Reveal", "Tribe1", "Levels/Reveal/Tribe1"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(view.object(name));
        EXPECT_TRUE(view.named(name, {}).empty());
    }
    EXPECT_TRUE(view.tagged("Destination", {}).empty());
    EXPECT_TRUE(view.tagged("Enemy", {}).empty()) << "a child of an inactive object is unseen";
    for (const char* name : {"Closed", "Closed/Go", "Go", "Closed/Go/Label"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(view.object(name));
        EXPECT_TRUE(view.named(name, {}).empty());
    }
    for (const SeenObject& o : view.objects()) {
        EXPECT_NE(o.name, "Destination");
        EXPECT_NE(o.name, "Tribe1");
    }
    // The view was made before this change and no frame runs after it, so the count below also
    // shows that the view reads the live scene and keeps no snapshot.
    w.rt->find("Levels")->findChild("Reveal")->setActive(true);
    EXPECT_EQ(view.tagged("Enemy", {}).size(), 1u) << "once released it shows";
}

TEST(PlayerView, ShowsShownWidgetsAsLaidOutAndTheDrawnPanel) {
    World w;
    const PlayerView view(*w.rt);
    const auto button = view.buttonLabelled("Level 2");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->path, "Play");
    EXPECT_TRUE(button->interactable);
    EXPECT_EQ(button->rect, (Rect{100, 100, 200, 60}));
    const auto bar = view.widgetsAt("HealthBar");
    ASSERT_EQ(bar.size(), 1u);
    EXPECT_EQ(bar[0].kind, SeenWidgetKind::Image);
    EXPECT_FLOAT_EQ(bar[0].fill, 0.25f);
    EXPECT_TRUE(view.widgetsAt("Notice").empty()) << "a hidden text is not seen";
    EXPECT_TRUE(view.widgetsAt("Row/Level10").empty()) << "nor a button scrolled out of view";
    // The row itself is still reported, so the empty result for its button comes from the
    // scrolling and not from a missing row.
    EXPECT_EQ(view.widgetsAt("Row").size(), 1u);
    for (const char* path : {"Closed/Go", "Closed/Go/Label", "Off"}) {
        EXPECT_TRUE(view.widgetsAt(path).empty()) << path << ": under a hidden panel, or off";
    }
    EXPECT_FALSE(view.buttonLabelled("Go")) << "a hidden panel's button is not found by label";
    // Walks the full list as well, because a hidden widget could be left out of lookups by path
    // and still turn up here.
    for (const SeenWidget& seen : view.widgets()) {
        EXPECT_FALSE(seen.path.starts_with("Closed")) << seen.path;
        EXPECT_NE(seen.text, "switched off");
    }

    const auto drawn = view.guiControls();
    // Both drawers issue a label and a button, so four controls would mean that the closed panel
    // had drawn too.
    ASSERT_EQ(drawn.size(), 2u) << "a hidden panel's drawer draws nothing";
    EXPECT_EQ(drawn[1].kind, SeenGuiKind::Button);
    EXPECT_EQ(drawn[1].label, "Climb Off Top");
    EXPECT_EQ(drawn[1].rect, (Rect{900, 500, 160, 60}));
    EXPECT_FALSE(view.camera()) << "no camera is on";
    EXPECT_TRUE(view.path({0, 0, 0}, {1, 0, 1}).empty()) << "no mesh, no way";
}

} // namespace
} // namespace canopy::test

// The bot's view of the game: active objects and shown widgets only. An inactive object, or
// one under an inactive parent, or one being destroyed, is not seen in any look-up.

#include "app/PlayerView.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Interface.hpp"
#include "platform/ui/Text.hpp"
#include "support/TestRuntime.hpp"

#include <gtest/gtest.h>

namespace canopy::test {
namespace {

// Builds a small world with one visible object tree and several objects that must stay unseen,
// then queries a PlayerView by path, name, tag and widget. The view is made once and kept while
// the world changes, so the last checks also show that it reads the runtime's present state and
// not a snapshot.
TEST(PlayerView, SeesActiveObjectsAndShownWidgetsOnly) {
    Runtime rt(quietOptions());
    rt.addService(std::make_unique<Interface>(rt));
    SceneObject& guide = rt.createObject("Guide");
    guide.setTag("Enemy");
    guide.transform().setPosition({1, 0, 2});
    Text& step = guide.addComponent<Text>();
    step.setText("Next step");
    step.setRect({10, 20, 30, 40});
    Button& next = guide.addComponent<Button>();
    next.setRect({10, 20, 30, 40});
    SceneObject& bar = rt.createObject("Bar", &guide);
    Image& fill = bar.addComponent<Image>();
    fill.setFillAmount(0.4f);
    fill.setRect({0, 0, 50, 10});

    SceneObject& hidden = rt.createObject("Hidden");
    hidden.setTag("Enemy");
    Text& revealed = hidden.addComponent<Text>();
    revealed.setText("a revealed line");
    revealed.setRect({0, 100, 200, 40});
    SceneObject& inner = rt.createObject("Inner", &hidden);
    inner.addComponent<Button>().setRect({0, 200, 100, 40});
    // Inner is not switched off itself; it goes out of sight through its parent, and comes back
    // the same way near the end.
    hidden.setActive(false);
    SceneObject& going = rt.createObject("Going");
    going.setTag("Enemy");
    // No frame runs after this, so the look-ups below meet an object whose destruction has just
    // been requested.
    rt.destroy(going);

    const PlayerView view(rt);
    ASSERT_TRUE(view.object("Guide"));
    EXPECT_EQ(view.object("Guide")->position, (Vector3{1, 0, 2}));
    EXPECT_EQ(view.object("Guide")->tag, "Enemy");
    // Inner is tried by full path and by bare name, so neither form finds it.
    for (const char* name : {"Hidden", "Hidden/Inner", "Inner", "Going"}) {
        EXPECT_FALSE(view.object(name)) << name;
        EXPECT_TRUE(view.named(name, {}).empty()) << name;
        EXPECT_TRUE(view.widgetsAt(name).empty()) << name;
    }
    // Three objects carry this tag, but only Guide is active and staying.
    ASSERT_EQ(view.tagged("Enemy", {}).size(), 1u);
    EXPECT_EQ(view.tagged("Enemy", {})[0].path, "Guide");

    const auto widgets = view.widgets();
    // The indices below rely on the order: Guide's components as they were added, then those of
    // its child.
    ASSERT_EQ(widgets.size(), 3u) << "the guide's text and button and its bar";
    EXPECT_EQ(widgets[0].text, "Next step");
    EXPECT_EQ(widgets[1].kind, SeenWidgetKind::Button);
    EXPECT_TRUE(widgets[1].interactable);
    EXPECT_EQ(widgets[1].rect, (Rect{10, 20, 30, 40}));
    EXPECT_EQ(widgets[2].kind, SeenWidgetKind::Image);
    EXPECT_FLOAT_EQ(widgets[2].fill, 0.4f);
    for (const SeenWidget& w : widgets) {
        EXPECT_NE(w.text, "a revealed line");
    }

    next.setEnabled(false);
    // Guide's text remains; the image belongs to Bar and is not counted here.
    EXPECT_EQ(view.widgetsAt("Guide").size(), 1u) << "a disabled button is not shown";
    hidden.setActive(true);
    EXPECT_TRUE(view.object("Hidden/Inner")) << "seen once it is shown";
    EXPECT_FALSE(view.camera()) << "no camera in this world";
    EXPECT_TRUE(view.path({0, 0, 0}, {1, 0, 1}).empty()) << "no mesh, no path";
}

} // namespace
} // namespace canopy::test

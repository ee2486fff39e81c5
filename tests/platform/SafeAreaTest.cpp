// The screen's safe area: with a notch's or rounded corners' insets, the interface is laid out
// (and scaled) within the rest of the screen, and presses find the widgets where they are.

#include "platform/scene/SceneObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Interface.hpp"
#include "support/TestRuntime.hpp"

#include <gtest/gtest.h>

namespace canopy::test {
namespace {

TEST(SafeArea, TheCanvasIsLaidOutWithinTheInsets) {
    auto rt = makeRuntime();
    rt->addService(std::make_unique<Interface>(*rt));
    Image& corner = rt->createObject("Corner").addComponent<Image>();
    corner.setRect({0, 0, 100, 50});
    Image& right = rt->createObject("Right").addComponent<Image>();
    right.setRect({1180, 670, 100, 50});
    right.setAnchor(Anchor::BottomRight);
    Interface& ui = rt->service<Interface>();
    const struct {
        const char* name;
        ScreenInsets insets;
        Rect corner, right;
    } cases[] = {
        {"no insets", {}, {0, 0, 150, 75}, {2190, 1005, 150, 75}},
        // A notch on the left in landscape and a home bar below: the canvas is 2220 x 1040,
        // its scale 1040 / 720, each widget kept off the taken edges.
        {"notch and home bar",
         {.left = 120, .top = 0, .right = 0, .bottom = 40},
         {120, 0, 144.44f, 72.22f},
         {2195.56f, 967.78f, 144.44f, 72.22f}},
    };
    rt->app().setScreenSize(2340, 1080);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rt->app().setSafeInsets(c.insets);
        for (const auto& [widget, expected] : {std::pair{&corner, c.corner}, {&right, c.right}}) {
            const Rect r = ui.placement(*widget).rect;
            EXPECT_NEAR(r.x, expected.x, 0.01f);
            EXPECT_NEAR(r.y, expected.y, 0.01f);
            EXPECT_NEAR(r.width, expected.width, 0.01f);
            EXPECT_NEAR(r.height, expected.height, 0.01f);
        }
    }
}

TEST(SafeArea, ABackdropCoversTheNotchWhileWhatItHoldsKeepsOutOfIt) {
    auto rt = makeRuntime();
    rt->addService(std::make_unique<Interface>(*rt));
    SceneObject& panel = rt->createObject("Panel");
    Image& backdrop = panel.addComponent<Image>();
    backdrop.setRect({0, 0, 1280, 720});
    backdrop.setAnchor(Anchor::Stretch);
    Image& strip = rt->createObject("Strip").addComponent<Image>();
    strip.setRect({0, 0, 1280, 120});
    strip.setAnchor(Anchor::TopStretch);
    Image& title = rt->createObject("Title", &panel).addComponent<Image>();
    title.setRect({0, 300, 200, 60});
    title.setAnchor(Anchor::MiddleLeft);
    rt->app().setScreenSize(2340, 1080);
    rt->app().setSafeInsets({.left = 100, .top = 0, .right = 0, .bottom = 40});
    Interface& ui = rt->service<Interface>();
    EXPECT_EQ(ui.placement(backdrop).rect, (Rect{0, 0, 2340, 1080})) << "the whole screen";
    EXPECT_EQ(ui.placement(strip).rect, (Rect{0, 0, 2340, 120 * 1040.0f / 720})) << "edge to edge";
    EXPECT_NEAR(ui.placement(title).rect.x, 100, 0.01f) << "held at the safe area's left edge";
}

} // namespace
} // namespace canopy::test

// An enemy's health bar over its head: centred above where the camera sees the head, on any
// screen and safe area; switched off behind the camera, far off and off the screen, and back
// on when the enemy comes into view again.

#include "actors/OverheadBar.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/scene/SceneObject.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Interface.hpp"
#include "support/TestRuntime.hpp"

#include <gtest/gtest.h>

namespace canopy::test {
namespace {

// Builds a small scene, an enemy with a bar as its child and a camera ten units back, and checks
// where the bar is drawn and when it is switched off. Each test moves the enemy or reshapes the
// screen, runs frames, then compares the placed rectangle with the camera's own projection of the
// head. Nothing is up to date until a frame has run after a change. The runtime owns the scene, so
// the camera and bar pointers hold only as long as it does.
struct Arena {
    Arena() {
        rt->addService(std::make_unique<Interface>(*rt));
        SceneObject& eye = rt->createObject("MainCamera");
        eye.setTag("MainCamera");
        eye.transform().setPosition({0, 2, -6}); // Looking along +z at the enemy.
        camera = &eye.addComponent<Camera>();
        SceneObject& enemy = rt->createObject("Enemy");
        enemy.transform().setPosition({1, 0, 4});
        SceneObject& head = rt->createObject("HealthBar", &enemy);
        head.transform().setLocalPosition({0, 2.1f, 0});
        bar = &head.addComponent<Image>();
        bar->setRect({0, 0, 60, 8});
        head.addComponent<OverheadBar>();
        rt->frame(kFrame);
        rt->frame(kFrame);
    }
    // The placed rectangle is in screen pixels after canvas scaling, not the 60 by 8 given to the
    // image.
    Rect drawn() { return rt->service<Interface>().placement(*bar).rect; }
    SceneObject& enemy() { return *rt->find("Enemy"); }

    std::unique_ptr<Runtime> rt = makeRuntime();
    Camera* camera = nullptr;
    Image* bar = nullptr;
};

TEST(OverheadBar, SitsCentredOverTheHeadOnEveryScreen) {
    Arena a;
    const struct {
        int w, h;
        ScreenInsets insets;
    } screens[] = {{1280, 720, {}}, {2340, 1080, {.left = 100}}, {800, 600, {}}};
    for (const auto& s : screens) {
        SCOPED_TRACE(testing::Message() << s.w << " x " << s.h << ", left inset " << s.insets.left);
        a.rt->app().setScreenSize(s.w, s.h);
        a.rt->app().setSafeInsets(s.insets);
        a.rt->frame(kFrame);
        a.rt->frame(kFrame);
        // The enemy stands at (1, 0, 4) and the head sits 2.1 above it, so this is the head's
        // world position.
        const Vector3 head = a.camera->worldToScreenPoint({1, 2.1f, 4});
        const Rect r = a.drawn();
        EXPECT_TRUE(a.bar->isActiveAndEnabled());
        EXPECT_NEAR(r.x + r.width * 0.5f, head.x, 0.5f) << "centred on the head";
        // Screen y grows downward, so y plus height is the bar's lower edge, which rests on the
        // head's point.
        EXPECT_NEAR(r.y + r.height, head.y, 0.5f) << "just above it";
        EXPECT_NEAR(r.width, 60 * a.rt->service<Interface>().scale(), 0.01f) << "on the canvas";
    }
}

TEST(OverheadBar, HidesBehindTheCameraAndOffTheScreen) {
    Arena a;
    ASSERT_TRUE(a.bar->isActiveAndEnabled());
    a.enemy().transform().setPosition({0, 0, -10});
    a.rt->frame(kFrame);
    EXPECT_FALSE(a.bar->isActiveAndEnabled()) << "behind the camera";
    a.enemy().transform().setPosition({60, 0, 4});
    a.rt->frame(kFrame);
    EXPECT_FALSE(a.bar->isActiveAndEnabled()) << "far off to the right";
    // Straight ahead at a depth of 36, the head is neither behind nor beside the view, so distance
    // alone must hide the bar.
    a.enemy().transform().setPosition({0, 0, 30});
    a.rt->frame(kFrame);
    EXPECT_FALSE(a.bar->isActiveAndEnabled()) << "too far ahead to fight";
    a.enemy().transform().setPosition({-1, 0, 8});
    a.rt->frame(kFrame);
    EXPECT_TRUE(a.bar->isActiveAndEnabled()) << "back in view";
    const Vector3 head = a.camera->worldToScreenPoint({-1, 2.1f, 8});
    EXPECT_NEAR(a.drawn().x + a.drawn().width * 0.5f, head.x, 0.5f);
}

} // namespace
} // namespace canopy::test

// Cameras: which one is the main camera, the screen and viewport conventions, and rays
// through screen points that lead back to the world points they came from.

#include "platform/camera/Camera.hpp"
#include "support/TestRuntime.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <utility>

namespace canopy::test {
namespace {

// The tolerance is absolute and applies to each axis on its own, so a failure names the component
// that is off. Pixels, world units and unit directions pass through here, which is why callers
// choose the tolerance to suit the scale of their values.
void expectNear(Vector3 a, Vector3 b, float tolerance, const char* what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

struct CameraFixture : ::testing::Test {
    std::unique_ptr<Runtime> rt = makeRuntime();

    // The new camera carries the main tag unless the caller passes another, so cameras made in a
    // row compete for Camera::main in the order they were created. The runtime owns the object;
    // the reference is good while `rt` lives.
    Camera& camera(const std::string& name, Vector3 position, Vector3 euler,
                   const std::string& tag = "MainCamera") {
        SceneObject& o = rt->createObject(name);
        o.setTag(tag);
        o.transform().setPosition(position);
        o.transform().setEulerAngles(euler);
        return o.addComponent<Camera>();
    }
};

TEST_F(CameraFixture, MainIsTheEnabledCameraOnTheFirstActiveTaggedObject) {
    EXPECT_EQ(Camera::main(*rt), nullptr);
    camera("Untagged camera", {}, {}, "Untagged");
    EXPECT_EQ(Camera::main(*rt), nullptr) << "only the tag makes a camera the main one";

    // Candidates that must be passed over come before the right one: a tagged object without a
    // camera, an inactive object and a disabled component. `Second` is equally fit but later, so
    // the answer also shows that order decides.
    rt->createObject("Tagged, no camera").setTag("MainCamera");
    Camera& hidden = camera("Hidden", {}, {});
    hidden.object().setActive(false);
    Camera& off = camera("Switched off", {}, {});
    off.setEnabled(false);
    Camera& first = camera("First", {}, {});
    camera("Second", {}, {});
    EXPECT_EQ(Camera::main(*rt), &first);

    // Hidden was created before Second but becomes active after it. Choosing Hidden shows that the
    // place among the objects counts, not the moment of activation, and that an earlier answer is
    // not kept.
    first.object().setActive(false);
    hidden.object().setActive(true);
    EXPECT_EQ(Camera::main(*rt), &hidden);
}

TEST_F(CameraFixture, ScreenPointsArePixelsFromTheTopLeft) {
    rt->app().setScreenSize(1000, 500);
    const Camera& cam = camera("cam", {0, 0, 0}, {});
    const Vector3 centre = cam.worldToScreenPoint({0, 0, 10});
    expectNear(centre, {500, 250, 10}, 1e-3f, "straight ahead is the centre, z the depth");

    const Vector3 upRight = cam.worldToScreenPoint({1, 1, 10});
    EXPECT_GT(upRight.x, 500) << "the camera's right is to the right";
    EXPECT_LT(upRight.y, 250) << "the camera's up is towards the top, so y gets smaller";

    // At a 60-degree vertical view, the top edge of the screen is tan(30°) × depth up.
    const float top = 10 * std::tan(30.0f * 3.14159265f / 180.0f);
    // No field of view is set here, so this also holds the default to 60 degrees. `top` is about
    // 5.77 at depth 10; with an aspect of 2 the half-width is 11.55, which lands on the right
    // edge, x 1000.
    EXPECT_NEAR(cam.worldToScreenPoint({0, top, 10}).y, 0, 1e-2f);
    EXPECT_NEAR(cam.worldToScreenPoint({2 * top, 0, 10}).x, 1000, 1e-2f) << "2:1 aspect";
}

TEST_F(CameraFixture, ViewportPointsFollowTheViewportRect) {
    rt->app().setScreenSize(1000, 500);
    Camera& cam = camera("cam", {}, {});
    // The rect is in shares of the screen with y counted from the top: 0.5 and 0.2 of 1000 x 500
    // put the corner at (500, 100), and 0.5 and 0.8 give 500 x 400 pixels, an aspect of 1.25.
    cam.setRect({0.5f, 0.2f, 0.5f, 0.8f}); // The right half, below a top band.
    const Rect pixels = cam.pixelRect();
    EXPECT_EQ(pixels, (Rect{500, 100, 500, 400}));
    EXPECT_FLOAT_EQ(cam.aspect(), 1.25f);

    struct Case {
        Vector3 screen;
        Vector3 viewport;
    };
    // A viewport coordinate is the pixel less the rect's corner, divided by the rect's size. For
    // the last case that is (250 - 500) / 500 = -0.5 and (50 - 100) / 400 = -0.125: points outside
    // are not clamped. The depth z passes through unchanged both ways.
    const std::vector<Case> cases = {
        {{500, 100, 3}, {0, 0, 3}},          // The rect's top-left corner.
        {{1000, 500, 0}, {1, 1, 0}},         // Its bottom-right corner.
        {{750, 300, 7}, {0.5f, 0.5f, 7}},    // Its centre.
        {{250, 50, 0}, {-0.5f, -0.125f, 0}}, // Outside it, to the left and above.
    };
    for (const Case& c : cases) {
        expectNear(cam.screenToViewportPoint(c.screen), c.viewport, 1e-5f, "screen to viewport");
        expectNear(cam.viewportToScreenPoint(c.viewport), c.screen, 1e-3f, "viewport to screen");
    }
    // The two-component overload takes off the rect's corner as well: (750 - 500) / 500 = 0.5,
    // where dividing alone would give 1.5.
    const Vector2 delta = cam.screenToViewportPoint(Vector2{750, 100});
    EXPECT_FLOAT_EQ(delta.x, 0.5f);
    EXPECT_FLOAT_EQ(delta.y, 0.0f);

    expectNear(cam.worldToScreenPoint({0, 0, 5}), {750, 300, 5}, 1e-3f,
               "the view centre is the rect's centre");
}

TEST_F(CameraFixture, RaysThroughScreenPointsLeadBackToTheWorldPoints) {
    rt->app().setScreenSize(1280, 720);
    struct Pose {
        Vector3 position;
        Vector3 euler;
        Rect viewport;
    };
    // The plain pose would hide a wrong rotation order or a forgotten viewport offset; the last
    // one, with pitch, yaw, roll and an off-centre viewport, brings both out.
    const std::vector<Pose> poses = {
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 1, 1}},
        {{3, 8, -12}, {25, 40, 0}, {0, 0, 1, 1}},
        {{-5, 2, 4}, {-10, 200, 15}, {0.1f, 0.25f, 0.6f, 0.5f}},
    };
    const std::vector<Vector3> offsets = {
        {0, 0, 6}, {2, 1, 10}, {-4, -2.5f, 7}, {0.5f, 3, 30}, {-1, 0.2f, 1.5f},
    };
    for (const Pose& pose : poses) {
        Camera& cam = camera("cam", pose.position, pose.euler, "Untagged");
        cam.setRect(pose.viewport);
        for (const Vector3& offset : offsets) {
            // A point in front of the camera, given in its own axes.
            const Vector3 world = cam.transform().transformPoint(offset);
            SCOPED_TRACE(testing::Message()
                         << "offset " << offset.x << "," << offset.y << "," << offset.z);
            const Vector3 screen = cam.worldToScreenPoint(world);
            // The camera's object has no scale of its own, so the z of the offset is exactly the
            // depth the projection must report.
            EXPECT_NEAR(screen.z, offset.z, 1e-3f) << "z is the depth along the view";

            const Ray ray = cam.screenPointToRay(Vector2{screen.x, screen.y});
            expectNear(ray.origin, pose.position, 1e-4f, "rays start at the camera");
            EXPECT_NEAR(ray.direction.magnitude(), 1, 1e-5f);
            const Vector3 toPoint = (world - ray.origin).normalized();
            expectNear(ray.direction, toPoint, 1e-4f, "the ray points at the original point");
            // The whole `screen` vector goes back in, since its z says how far along the view the
            // point lies. The ray above needs x and y alone.
            expectNear(cam.screenToWorldPoint(screen), world, 1e-3f, "screen to world");
        }
    }
}

TEST_F(CameraFixture, ANarrowScreenWidensTheViewToKeepASixteenByNineWidth) {
    Camera& c = camera("Main", {}, {});
    c.setFieldOfView(60);
    // Half the width seen at depth 1. It is a lambda because both the angle and the aspect change
    // with the screen size; at 1280 x 720 it is tan(30°) × 16/9, about 1.026.
    const auto halfWidth = [&] {
        return std::tan(c.viewFieldOfView() * 0.5f * std::numbers::pi_v<float> / 180.0f) *
               c.aspect();
    };
    rt->app().setScreenSize(1280, 720);
    EXPECT_FLOAT_EQ(c.viewFieldOfView(), 60);
    const float wide = halfWidth();
    rt->app().setScreenSize(2340, 1080);
    EXPECT_FLOAT_EQ(c.viewFieldOfView(), 60) << "wider screens show more at the sides";
    // Keeping 1.026 across at 1024 x 768 takes a half-height of 1.026 / 1.333 = 0.77, a view of
    // about 75 degrees; the upright 1080 x 2340 needs about 132.
    for (const auto& [w, h] : {std::pair{1024, 768}, {800, 600}, {1080, 2340}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        rt->app().setScreenSize(w, h);
        EXPECT_GT(c.viewFieldOfView(), 60);
        EXPECT_NEAR(halfWidth(), wide, 1e-4) << "as wide as on 16:9";
        // Rays and projections keep agreeing at the widened view.
        const Vector3 world = c.screenToWorldPoint({static_cast<float>(w) * 0.9f, 10, 5});
        expectNear(c.worldToScreenPoint(world), {static_cast<float>(w) * 0.9f, 10, 5}, 1e-2f,
                   "round trip");
    }
}

} // namespace
} // namespace canopy::test

// The garage shows every vehicle of its showroom, side to side, on every screen shape: on a
// screen narrower than 16:9 the camera's view widens rather than cut the row's ends off.

#include "app/GameRuntime.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/scene/SceneLoader.hpp"
#include "platform/scene/SceneObject.hpp"
#include "platform/scene/Transform.hpp"
#include "support/TestRuntime.hpp"

#include <gtest/gtest.h>

namespace canopy::test {
namespace {

TEST(Garage, ShowsEveryVehicleWholeOnEveryScreen) {
    auto runtime = createGameRuntime(quietOptions(), GameRuntimeKind::Scenario);
    ASSERT_TRUE(runtime->scenes().load("shop"));
    runtime->frame(kFrame);
    runtime->frame(kFrame);
    const Camera* camera = Camera::main(*runtime);
    ASSERT_NE(camera, nullptr);
    for (const Vector2 screen : {Vector2{2340, 1080}, Vector2{1920, 1080}, Vector2{1280, 720},
                                 Vector2{1024, 768}, Vector2{800, 600}}) {
        SCOPED_TRACE(testing::Message() << screen.x << " x " << screen.y);
        runtime->app().setScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        for (const char* name : {"Jeep", "Buggy", "Truck", "Hauler"}) {
            const SceneObject* vehicle = runtime->find("Showroom")->findChild(name);
            ASSERT_NE(vehicle, nullptr) << name;
            // Every corner of every box it is drawn with.
            for (const Renderer* part : vehicle->getComponentsInChildren<Renderer>()) {
                const Vector3 half = part->size() * 0.5f;
                for (const float x : {-half.x, half.x}) {
                    for (const float z : {-half.z, half.z}) {
                        const Vector3 corner =
                            part->object().transform().transformPoint(Vector3{x, 0, z});
                        const Vector3 seen = camera->worldToViewportPoint(corner);
                        EXPECT_GT(seen.x, 0.0f) << name << " " << part->object().name();
                        EXPECT_LT(seen.x, 1.0f) << name << " " << part->object().name();
                    }
                }
            }
        }
    }
}

} // namespace
} // namespace canopy::test

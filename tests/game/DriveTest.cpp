// The test drive on the raycast vehicle: parked at the origin facing +z, the chosen vehicle
// settles on its springs, drives forward on "Vertical", turns right on "Horizontal", and
// its struts follow the wheels the physics step moves.

#include "app/GameRuntime.hpp"
#include "platform/input/TouchControls.hpp"
#include "platform/physics/RaycastVehicle.hpp"
#include "platform/scene/SceneLoader.hpp"
#include "platform/scene/SceneObject.hpp"
#include "platform/ui/Text.hpp"
#include "support/TestRuntime.hpp"
#include "vehicles/DriveSceneManager.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace canopy::test {
namespace {

// Drives the buggy through the whole "drive" scene by holding scripted axes for a number of
// frames, then reads back its position, speed, wheels or the text on screen. The chosen truck is a
// static that must be set before the scene loads and is put back afterwards, since it outlives the
// runtime and would leak into other tests. Every test gets a fresh runtime, and an axis keeps its
// value until it is set again.
class TestDrive : public ::testing::Test {
protected:
    void SetUp() override {
        DriveSceneManager::SELECTED_TRUCK = 1;
        runtime = createGameRuntime(quietOptions(), GameRuntimeKind::Scenario);
        runtime->scenes().load("drive");
        frames(2);
    }
    void TearDown() override { DriveSceneManager::SELECTED_TRUCK = 0; }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            runtime->frame(kFrame);
        }
    }
    ScriptedInput& input() { return runtime->service<TouchControls>().scripted(); }
    // Looked up on each call, not stored, so it still finds the right object after a test reloads
    // the scene.
    SceneObject& buggy() { return *runtime->find("Vehicles/Buggy"); }

    std::unique_ptr<Runtime> runtime;
};

TEST_F(TestDrive, SettlesOnItsWheelsWithoutMoving) {
    frames(120);
    const Vector3 p = buggy().transform().position();
    EXPECT_NEAR(p.x, 0, 0.02);
    EXPECT_NEAR(p.z, 0, 0.05);
    EXPECT_LT(p.y, 0.0) << "the springs give under the chassis";
    // The lower limit catches a vehicle that sinks through the ground instead of resting on its
    // springs.
    EXPECT_GT(p.y, -0.3);
    EXPECT_EQ(buggy().getComponent<RaycastVehicle>()->wheelsOnGround(), 4);
}

TEST_F(TestDrive, DrivesForwardThenTurnsRight) {
    frames(30);
    input().setAxis("Vertical", 1);
    frames(120);
    // A copy, so it keeps the position from before the turn while the vehicle drives on.
    const Vector3 ahead = buggy().transform().position();
    EXPECT_GT(ahead.z, 2.0f);
    EXPECT_NEAR(ahead.x, 0, 0.1);
    input().setAxis("Horizontal", 1);
    frames(90);
    const Vector3 turned = buggy().transform().position();
    EXPECT_GT(turned.x, ahead.x + 0.5f);
    EXPECT_GT(buggy().transform().forward().x, 0.2f);
}

TEST_F(TestDrive, BrakesThenReversesOnNegativeThrottle) {
    input().setAxis("Vertical", 1);
    frames(90);
    const float fast = buggy().getComponent<RaycastVehicle>()->forwardSpeed();
    // Without real forward speed the negative throttle would reverse at once and the braking half
    // would go untested.
    ASSERT_GT(fast, 1.0f);
    input().setAxis("Vertical", -1);
    frames(240);
    EXPECT_LT(buggy().getComponent<RaycastVehicle>()->forwardSpeed(), 0.0f);
}

TEST_F(TestDrive, TheSpeedometerReadsWholeKilometresAnHourEitherWay) {
    const auto reads = [&] {
        return runtime->find("Controls/Speed")->getComponent<Text>()->text();
    };
    const auto speed = [&] {
        const float metres = buggy().getComponent<RaycastVehicle>()->forwardSpeed();
        // Metres a second times 3.6, sign dropped, then rounded to the nearest whole: -2.6 gives
        // 9.36 and reads "9 km/h".
        return std::to_string(std::lround(std::abs(metres) * 3.6f)) + " km/h";
    };
    frames(30);
    EXPECT_EQ(reads(), "0 km/h") << "parked";
    input().setAxis("Vertical", 1);
    frames(90);
    EXPECT_NE(reads(), "0 km/h");
    frames(1);
    EXPECT_EQ(reads(), speed()) << "the frame's speed, in the frame's step";
    input().setAxis("Vertical", -1);
    frames(300);
    // Even -0.5 m/s is 1.8 km/h and reads as 2, so the comparison below cannot pass on a display
    // stuck at zero.
    ASSERT_LT(buggy().getComponent<RaycastVehicle>()->forwardSpeed(), -0.5f);
    EXPECT_EQ(reads(), speed()) << "reversing reads as fast, not below zero";
}

TEST_F(TestDrive, SixWheelsWorthOfPowerPullsHarder) {
    input().setAxis("Vertical", 1);
    frames(60);
    const float fourWheels = buggy().transform().position().z;
    // The reload puts the vehicle back at the start for a second run of the same length. The
    // throttle is not set again: the input belongs to the runtime, not the scene, and is still
    // held.
    runtime->scenes().load("drive");
    frames(2);
    runtime->findComponent<DriveSceneManager>()->changePower();
    frames(60);
    // Six wheels' worth against four is 1.5 times the force; asking for 1.3 times the distance
    // leaves room for losses.
    EXPECT_GT(buggy().transform().position().z, fourWheels * 1.3f);
}

TEST_F(TestDrive, StrutsFollowTheWheelsInTheSameFrame) {
    frames(60);
    SceneObject& corner = *runtime->find("Vehicles/Buggy/FrontLeft");
    SceneObject& wheel = *corner.findChild("Wheel");
    SceneObject& strut = *corner.findChild("Strut");
    EXPECT_NE(wheel.transform().localPosition().y, 0.4f) << "the physics step moves the wheel";
    // Wheel and strut are children of the same corner, so their local heights compare directly: a
    // wheel at 0.30 puts the strut at 0.62.
    EXPECT_FLOAT_EQ(strut.transform().localPosition().y,
                    wheel.transform().localPosition().y + 0.32f);
}

} // namespace
} // namespace canopy::test

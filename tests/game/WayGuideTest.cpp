// Where the way's marks go on the screen: the room they keep to on the reference and the wide
// phone screens, a target in the room marked where it is, one off the screen or behind the
// camera by an arrow on the room's edge pointing its way round the player, and the distance
// as the marks print it.

#include "guidance/WayGuide.hpp"
#include "guidance/MarkerLayout.hpp"
#include "platform/ui/CanvasLayout.hpp"

#include <gtest/gtest.h>

namespace canopy::test {
namespace {

void expectNear(Vector2 a, Vector2 b, float tolerance = 0.01f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
}

TEST(MarkerLayout, TheRoomLeavesTheTopAndTheBottomToTheInterfaceWithinTheSafeArea) {
    EXPECT_EQ(MarkerLayout::room({0, 0, 1280, 720}, 1), (Rect{50, 150, 1180, 330}));
    const Vector2 phone{2340, 1080};
    EXPECT_EQ(MarkerLayout::room({0, 0, phone.x, phone.y}, canvasScale(phone)),
              (Rect{75, 225, 2190, 495}));
    // A notch of 100 pixels on the left: the room starts past it.
    EXPECT_EQ(MarkerLayout::room({100, 0, 2240, 1080}, 1.5f), (Rect{175, 225, 2090, 495}));
    EXPECT_EQ(MarkerLayout::room({0, 0, 100, 100}, 1), (Rect{50, 150, 0, 0})) << "no room, no size";
}

TEST(MarkerLayout, ATargetInTheRoomIsMarkedWhereItIsAndOneOutsideByAnArrowOnTheEdge) {
    const Rect room{50, 150, 1180, 330}; // Its middle at (640, 315).
    struct Case {
        const char* what;
        Vector3 projected;
        float bearing;
        bool onScreen;
        Vector2 at;
        float angle;
    };
    const Case cases[] = {
        {"ahead", {700, 200, 30}, 5, true, {700, 200}, 180},
        {"above the room", {640, 100, 5}, 0, false, {640, 150}, 0},
        {"far right", {1400, 300, 10}, 90, false, {1230, 315}, 90},
        {"behind, in the room's shape", {640, 315, -8}, 180, false, {640, 480}, 180},
        {"behind on the left", {900, 400, -8}, 225, false, {475, 480}, 225},
        {"on the room's left edge", {50, 315, 4}, 270, true, {50, 315}, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MarkerPlacement p = MarkerLayout::place(c.projected, c.bearing, room);
        EXPECT_EQ(p.onScreen, c.onScreen);
        expectNear(p.at, c.at);
        EXPECT_NEAR(p.angle, c.angle, 1e-4f);
    }
}

TEST(MarkerLayout, AnEdgePointIsInsetSoTheArrowStaysWhole) {
    const Rect room{0, 0, 200, 100};
    expectNear(MarkerLayout::edgePoint(room, 0, 10), {100, 10});
    expectNear(MarkerLayout::edgePoint(room, 90, 10), {190, 50});
    expectNear(MarkerLayout::edgePoint(room, 45, 0), {150, 0});
    expectNear(MarkerLayout::edgePoint(room, -90, 0), {0, 50});
}

TEST(WayGuide, TheDistanceShowsItsTenthsWithinTenMetres) {
    EXPECT_EQ(WayGuide::distanceLine(0), "0.0 m");
    EXPECT_EQ(WayGuide::distanceLine(4.26f), "4.3 m");
    EXPECT_EQ(WayGuide::distanceLine(9.94f), "9.9 m");
    EXPECT_EQ(WayGuide::distanceLine(10), "10 m");
    EXPECT_EQ(WayGuide::distanceLine(75.6f), "76 m");
}

} // namespace
} // namespace canopy::test

// The climb's decisions frame by frame, without a game: "Climb" pressed only at the foot, the
// stick held up for one climb-up step whatever the frame time, "Climb Off Top" once the panel
// offers it, hands off while the climb's own motion runs, and a fresh start when the hold did
// not take or the character came down again.

#include "app/autoplay/Climber.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace canopy::autoplay {
namespace {

constexpr Vector3 kFoot{60, 0, 103.5f};
constexpr Vector3 kOnLadder{60, 2.4f, 104.4f};
constexpr Vector3 kOnTop{60, 4, 105.3f};

ClimbSight at(Vector3 me, bool climb = false, bool offTop = false) {
    return {.me = me, .foot = kFoot, .climbShown = climb, .offTopShown = offTop};
}

/// Feeds the same sight `frames` times; the acts answered, in order.
std::vector<ClimbAct> run(Climber& c, const ClimbSight& sight, int frames) {
    std::vector<ClimbAct> acts;
    for (int i = 0; i < frames; ++i) {
        acts.push_back(c.decide(sight));
    }
    return acts;
}

int count(const std::vector<ClimbAct>& acts, ClimbAct act) {
    return static_cast<int>(std::count(acts.begin(), acts.end(), act));
}

/// Presses "Climb" at the foot and answers how many frames the stick stays up.
int heldFrames(Climber& c) {
    EXPECT_EQ(c.decide(at(kFoot, true)), ClimbAct::PressClimb);
    int held = 1;
    while (c.decide(at(kOnLadder, false, true)) == ClimbAct::HoldUp) {
        ++held;
        if (held > 1000) {
            break;
        }
    }
    return held;
}

TEST(Climber, PressesClimbAtTheFootHoldsOneStepThenClimbsOffTheTop) {
    Climber c(1.0 / 60.0);
    // Far off, or "Climb" not offered, or offered by a ladder 3 m away: walk to the foot.
    EXPECT_EQ(c.decide(at({40, 0, 90})), ClimbAct::WalkToFoot);
    EXPECT_EQ(c.decide(at(kFoot)), ClimbAct::WalkToFoot);
    EXPECT_EQ(c.decide(at({60, 0, 100.5f}, true)), ClimbAct::WalkToFoot);
    EXPECT_FALSE(c.onLadder());
    EXPECT_EQ(heldFrames(c), 120) << "two seconds at 60 frames a second, from the press";
    EXPECT_TRUE(c.onLadder());
    // Let go (the frame that ended the hold), then "Climb Off Top" at once while it shows.
    EXPECT_EQ(c.decide(at(kOnLadder, false, true)), ClimbAct::PressOffTop);
    // Hands off while the climb carries the character over the edge and it lands.
    const std::vector<ClimbAct> leaving = run(c, at({60, 3.8f, 104.8f}, false, true), 100);
    EXPECT_EQ(count(leaving, ClimbAct::Wait), 100);
    const std::vector<ClimbAct> landing = run(c, at(kOnTop), 40);
    EXPECT_EQ(count(landing, ClimbAct::Wait), 29) << "half a second to settle";
    EXPECT_EQ(landing.back(), ClimbAct::WalkOnTop);
    EXPECT_FALSE(c.onLadder());
    EXPECT_TRUE(c.reached({60, 4, 108}, {60, 4, 108.5f}));
    EXPECT_FALSE(c.reached({60, 4, 105.3f}, {60, 4, 108}));
}

TEST(Climber, HoldsOneStepWhateverTheFrameTime) {
    for (const double dt : {1.0 / 30.0, 1.0 / 60.0, 1.0 / 120.0}) {
        Climber c(dt);
        EXPECT_NEAR(heldFrames(c) * dt, 2.0, dt) << dt;
    }
}

TEST(Climber, StartsAgainWhenTheHoldDidNotTakeOrTheCharacterCameDown) {
    {
        // The press missed: no "Climb Off Top" a second after letting go.
        Climber c(1.0 / 60.0);
        heldFrames(c);
        const std::vector<ClimbAct> after = run(c, at(kFoot), 61);
        EXPECT_EQ(count(after, ClimbAct::PressOffTop), 0);
        EXPECT_EQ(after.back(), ClimbAct::WalkToFoot);
        EXPECT_FALSE(c.onLadder());
        EXPECT_EQ(c.decide(at(kFoot, true)), ClimbAct::PressClimb);
    }
    {
        // "Climb Off Top" pressed but the character stays on the ladder: pressed again.
        Climber c(1.0 / 60.0);
        heldFrames(c);
        EXPECT_EQ(c.decide(at(kOnLadder, false, true)), ClimbAct::PressOffTop);
        const std::vector<ClimbAct> stuck = run(c, at(kOnLadder, false, true), 400);
        EXPECT_GE(count(stuck, ClimbAct::PressOffTop), 1);
        EXPECT_EQ(count(stuck, ClimbAct::PressClimb), 0);
    }
    {
        // Up, then down again (pushed off the edge): back to the foot.
        Climber c(1.0 / 60.0);
        EXPECT_EQ(c.decide(at(kOnTop)), ClimbAct::WalkOnTop);
        EXPECT_FALSE(c.reached({60, 0, 108}, {60, 0, 108}));
        EXPECT_EQ(c.decide(at({62, 0, 101})), ClimbAct::WalkToFoot);
        EXPECT_EQ(c.decide(at({60, 0, 103}, true)), ClimbAct::PressClimb);
    }
}

} // namespace
} // namespace canopy::autoplay

// The bot's fighting decisions, frame by frame on a sight made by hand: when it strikes a
// spearman coming on, that it rolls out (never towards him) once its blow lands or a hit
// lands on it, from a warrior standing in spear's reach and from two closing in, and that a
// roll keeps off quicksand.

#include "app/autoplay/Fighter.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace canopy::autoplay {
namespace {

constexpr double kFrame = 1.0 / 60.0;

/// A warrior `distance` metres due north (+z) of the player at the origin, coming south at
/// `speed`; the player faces him.
FightSight facingNorth(float distance, float speed, float foeHealth = 1, float myHealth = 1) {
    FightSight sight;
    sight.me = {0, 0, 0};
    sight.yaw = 0;
    sight.health = myHealth;
    sight.foes.push_back(
        {"Levels/Level4/Enemy1", {0, 0, distance}, {0, 0, -speed}, foeHealth, true});
    return sight;
}

/// Runs frames of a warrior coming on at `speed` from `from` metres until the fighter
/// strikes; the distance at the press, or a negative number when it never did.
float strikeDistance(Fighter& fighter, float from, float speed) {
    for (float d = from; d > 1.0f; d -= speed * static_cast<float>(kFrame)) {
        if (fighter.decide(facingNorth(d, speed)).strike) {
            return d;
        }
    }
    return -1;
}

bool rollsAwayFrom(const FightMove& move, Vector3 me, Vector3 foe) {
    const float ax = me.x - foe.x;
    const float az = me.z - foe.z;
    return move.dashAmount == 1.0f && move.dashX * ax + move.dashZ * az >= 0;
}

TEST(Fighter, StrikesAWarriorComingOnBeforeHeReachesTheBlade) {
    // He meets the blade 1.85 m out; the blade goes out 0.2 s after the press and stays out
    // till 0.45 s: the press comes while he is a third of a second short of it.
    for (const float speed : {2.0f, 3.5f}) {
        Fighter fighter(kFrame);
        const float at = strikeDistance(fighter, 9.0f, speed);
        ASSERT_GT(at, 0) << speed;
        const float secondsShort = (at - 1.85f) / speed;
        EXPECT_GT(secondsShort, 0.2f) << speed;
        EXPECT_LT(secondsShort, 0.45f) << speed;
    }
}

TEST(Fighter, HoldsStillAndTurnsToAWarriorItDoesNotFace) {
    Fighter fighter(kFrame);
    FightSight sight = facingNorth(6.0f, 3.5f);
    sight.yaw = 90; // Facing east, he comes from the north.
    const FightMove move = fighter.decide(sight);
    EXPECT_TRUE(move.engaged);
    EXPECT_FALSE(move.strike);
    EXPECT_GT(move.stickAmount, 0);
    EXPECT_GT(move.stickZ, 0.9f); // Turns towards him.
    // Off by 30 degrees, it turns while there is time.
    Fighter turning(kFrame);
    FightSight far = facingNorth(9.0f, 3.5f);
    far.yaw = 30;
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_FALSE(turning.decide(far).engaged);
    }
    FightSight turn = facingNorth(4.0f, 3.5f);
    turn.yaw = 30;
    EXPECT_GT(turning.decide(turn).stickAmount, 0);
    // Facing him now, but the stick moved a frame ago: a strike would be a running attack,
    // which hurts nothing. It strikes once the stick has rested.
    FightSight close = facingNorth(2.9f, 3.5f);
    close.yaw = 5;
    EXPECT_FALSE(turning.decide(close).strike);
    close.foes[0].position.z = 2.85f;
    EXPECT_FALSE(turning.decide(close).strike);
    close.foes[0].position.z = 2.8f;
    EXPECT_TRUE(turning.decide(close).strike);
}

TEST(Fighter, RollsOutOnceItsBlowLandsOrAHitLandsOnIt) {
    struct Case {
        const char* name;
        float foeHealthAfter;
        float myHealthAfter;
    };
    for (const Case c : {Case{"its blow lands", 0.7f, 1.0f}, Case{"a hit lands", 1.0f, 0.9f}}) {
        Fighter fighter(kFrame);
        const float at = strikeDistance(fighter, 6.0f, 3.5f);
        ASSERT_GT(at, 0) << c.name;
        // The swing: he walks into the blade, nothing shows yet.
        FightMove move = fighter.decide(facingNorth(2.2f, 3.5f));
        EXPECT_TRUE(move.engaged) << c.name;
        EXPECT_LT(move.dashAmount, 1.0f) << c.name;
        move = fighter.decide(facingNorth(1.9f, 2.0f, c.foeHealthAfter, c.myHealthAfter));
        EXPECT_TRUE(rollsAwayFrom(move, {0, 0, 0}, {0, 0, 1.9f})) << c.name;
        // The roll is held: the dash stick pushed, then eased back short of another roll.
        int pushed = 0;
        for (int frame = 0; frame < 30; ++frame) {
            const FightMove m =
                fighter.decide(facingNorth(3.0f, 0, c.foeHealthAfter, c.myHealthAfter));
            EXPECT_TRUE(m.engaged);
            EXPECT_FALSE(m.strike);
            pushed += m.dashAmount == 1.0f ? 1 : 0;
        }
        EXPECT_GE(pushed, 5) << c.name;
        EXPECT_LT(pushed, 20) << c.name;
    }
}

TEST(Fighter, GetsOutOfAWarriorStandingInSpearsReach) {
    // Standing, he thrusts again within the second: the bot does not wait for it.
    Fighter fighter(kFrame);
    const FightMove move = fighter.decide(facingNorth(2.2f, 0));
    EXPECT_TRUE(rollsAwayFrom(move, {0, 0, 0}, {0, 0, 2.2f}));
    // Too close for the blade to strike at all.
    Fighter hugged(kFrame);
    EXPECT_TRUE(rollsAwayFrom(hugged.decide(facingNorth(1.2f, 3.0f)), {0, 0, 0}, {0, 0, 1.2f}));
}

TEST(Fighter, RollsAwayFromTwoClosingIn) {
    Fighter fighter(kFrame);
    FightSight sight = facingNorth(3.5f, 3.5f);
    sight.foes.push_back({"Levels/Level5/Enemy2", {3.5f, 0, 0}, {-3.5f, 0, 0}, 1, true});
    const FightMove move = fighter.decide(sight);
    EXPECT_FALSE(move.strike);
    // Away from both: south-west.
    EXPECT_EQ(move.dashAmount, 1.0f);
    EXPECT_LT(move.dashX, 0);
    EXPECT_LT(move.dashZ, 0);
}

TEST(Fighter, LeavesSleepingAndBeatenWarriorsAlone) {
    Fighter fighter(kFrame);
    FightSight sight = facingNorth(3.0f, 0);
    sight.foes[0].awake = false;
    EXPECT_FALSE(fighter.decide(sight).engaged);
    sight.foes[0].awake = true;
    sight.foes[0].health = 0;
    EXPECT_FALSE(fighter.decide(sight).engaged);
}

TEST(Fighter, NeverRollsIntoQuicksand) {
    // Quicksand behind the player, to the west: the roll turns aside and stays clear of it.
    Fighter fighter(kFrame);
    FightSight sight = facingNorth(2.2f, 0);
    const Vector3 sand{-3.0f, 0, -3.0f};
    sight.hazards.push_back(sand);
    const FightMove move = fighter.decide(sight);
    ASSERT_TRUE(rollsAwayFrom(move, {0, 0, 0}, {0, 0, 2.2f}));
    for (const float share : {0.25f, 0.5f, 0.75f, 1.0f}) {
        const float x = move.dashX * 4.8f * share;
        const float z = move.dashZ * 4.8f * share;
        EXPECT_GT(std::hypot(x - sand.x, z - sand.z), 3.3f) << share;
    }
    // Nor where the ground ends (a wall, the edge of the mesh).
    Fighter walled(kFrame);
    const FightMove aside = walled.decide(facingNorth(2.2f, 0), [](Vector3 landing) {
        return landing.x > 1.0f; // Only the east is open.
    });
    EXPECT_GT(aside.dashX, 0.5f);
}

} // namespace
} // namespace canopy::autoplay

// The small rules behind the missions and actors: counter lines and the completion rule, a
// runner's arrival and its debug line, and which presses advance or end a conversation.

#include "actors/Runner.hpp"
#include "missions/Conversation.hpp"
#include "missions/CounterManager.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace canopy::test {
namespace {

TEST(CounterLine, IsTheCountASlashAndTheTotalWithNothingAround) {
    EXPECT_EQ(CounterManager::counterLine(0, 5), "0 / 5");
    EXPECT_EQ(CounterManager::counterLine(12, 3), "12 / 3");
    EXPECT_EQ(CounterManager::counterLine(0, -2), "0 / -2");
}

TEST(CounterLine, CompletesOnceEveryCountReachesItsTotal) {
    struct Case {
        int trees, totalTrees, stones, totalStones, enemies, totalEnemies;
        bool done;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0, true},   {1, 1, 0, 1, 0, 0, false},  {1, 1, 1, 1, 0, 0, true},
        {0, -1, 0, -5, 0, 0, true}, {4, 2, 3, 3, 1, 1, true},   {0, 0, 0, 0, 0, 1, false},
        {2, 3, 9, 1, 9, 1, false},  {-1, 0, 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CounterManager::totalsReached(c.trees, c.totalTrees, c.stones, c.totalStones,
                                                c.enemies, c.totalEnemies),
                  c.done)
            << c.trees << "/" << c.totalTrees << " " << c.stones << "/" << c.totalStones << " "
            << c.enemies << "/" << c.totalEnemies;
    }
}

TEST(RunnerArrival, NeedsMoreThanOneMetreLeftAndAtMostTheStoppingDistancePlusOne) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float remaining, stopping;
        bool arrived;
    };
    const Case cases[] = {
        {1.5f, 1, true},  {2, 1, true},      {2.01f, 1, false},  {1, 1, false},
        {0.5f, 1, false}, {0, 1, false},     {0.9f, 0, false},   {1.0f, 0, false},
        {1.2f, 0, false}, {1.2f, -1, false}, {inf, 1000, false}, {3, 2.5f, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Runner::hasArrived(c.remaining, c.stopping), c.arrived)
            << "remaining " << c.remaining << ", stopping " << c.stopping;
    }
}

TEST(RunnerArrival, WritesItsLineWithTheShortestNumbers) {
    EXPECT_EQ(Runner::arrivalLine(false, 1, 1.8734f),
              "runing bool : Falsedis: 2 remaining : 1.8734");
    EXPECT_EQ(Runner::arrivalLine(false, 0.25f, 1.1f),
              "runing bool : Falsedis: 1.25 remaining : 1.1");
}

TEST(ConversationPresses, AdvanceUntilTheLastLineAndShowOnlyLinesZeroToFive) {
    // One line: the first press ends it.
    EXPECT_TRUE(Conversation::pressEnds(0, 1));
    // Eight lines: presses advance from 0 to 7, the press on index 7 ends it.
    for (int index = 0; index < 7; ++index) {
        EXPECT_FALSE(Conversation::pressEnds(index, 8)) << index;
    }
    EXPECT_TRUE(Conversation::pressEnds(7, 8));
    // No line: any press ends it rather than running on for ever.
    EXPECT_TRUE(Conversation::pressEnds(0, 0));
    EXPECT_TRUE(Conversation::pressEnds(3, 0));

    for (int num = 0; num <= 5; ++num) {
        EXPECT_TRUE(Conversation::isShownLine(num, 8)) << num;
    }
    EXPECT_FALSE(Conversation::isShownLine(6, 8));
    EXPECT_FALSE(Conversation::isShownLine(-1, 8));
    EXPECT_FALSE(Conversation::isShownLine(0, 0));
    EXPECT_FALSE(Conversation::isShownLine(2, 2));
}

} // namespace
} // namespace canopy::test

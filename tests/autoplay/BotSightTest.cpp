// What the bot makes of what it sees between a level's steps: empty hands send it to the
// weapon button once and then to the cycling axis; a tree that left its place or tipped is
// down; a follower standing in its way is walked round; a warrior coming on aslant is faced
// where he will meet the blade.

#include "app/PlayerView.hpp"
#include "app/autoplay/BotInput.hpp"
#include "app/autoplay/Fighter.hpp"
#include "app/autoplay/Sidestep.hpp"
#include "app/autoplay/TreeFall.hpp"
#include "app/autoplay/WeaponDraw.hpp"
#include "platform/scene/SceneObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Interface.hpp"
#include "support/TestRuntime.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace canopy::test {
namespace {

using autoplay::BotInput;
using autoplay::kWeaponCycle;
using autoplay::TreeFall;
using autoplay::WeaponDraw;

struct Grove {
    Grove() {
        rt->addService(std::make_unique<Interface>(*rt));
        SceneObject& player = rt->createObject("Player", &rt->createObject("PlayerHolder"));
        SceneObject& weapons = rt->createObject("Weapons", &player);
        for (const char* name : {"Knife", "Sword", "Spear"}) {
            rt->createObject(name, &weapons).setActive(false);
        }
        Button& button =
            rt->createObject("Weapon", &rt->createObject("Hud")).addComponent<Button>();
        button.setRect({1150, 130, 110, 50});
        rt->createObject("Follower").transform().setPosition({0, 0, 1.2f});
        rt->frame(0);
    }
    SceneObject& weapon(const char* name) {
        return *rt->find("PlayerHolder")
                    ->findChild("Player")
                    ->findChild("Weapons")
                    ->findChild(name);
    }
    std::unique_ptr<Runtime> rt = makeRuntime();
};

TEST(WeaponDraw, EmptyHandsTapTheWeaponButtonOnceThenCycleUntilAWeaponShows) {
    Grove g;
    const PlayerView view(*g.rt);
    BotInput input(kFrame);
    EXPECT_FALSE(WeaponDraw::armed(view));
    WeaponDraw draw(kFrame);

    ASSERT_TRUE(draw.draw(view, input));
    ASSERT_TRUE(input.held().pointerButtons[0]) << "the button is tapped";
    ASSERT_TRUE(input.held().pointer);
    EXPECT_NEAR(input.held().pointer->x, 1205, 0.5f);
    EXPECT_NEAR(input.held().pointer->y, 155, 0.5f);
    InputSample out;
    input.sample(out);
    input.sample(out);
    // Nothing came of it: the bot watches two seconds, then turns to the cycling axis.
    int frames = 0;
    while (draw.draw(view, input) && !input.held().axes.contains(kWeaponCycle) && frames < 600) {
        EXPECT_FALSE(input.held().pointerButtons[0]) << "the button is tapped once only";
        ++frames;
    }
    EXPECT_NEAR(frames * kFrame, 2.0, 0.05);
    EXPECT_EQ(input.held().axes.at(std::string(kWeaponCycle)), 1.0f);

    g.weapon("Sword").setActive(true);
    EXPECT_TRUE(WeaponDraw::armed(view));
    EXPECT_FALSE(draw.draw(view, input)) << "a weapon in hand: nothing more to draw";
}

TEST(WeaponDraw, WithoutTheButtonTheCyclingDrawsAtOnce) {
    Grove g;
    g.rt->find("Hud")->setActive(false);
    const PlayerView view(*g.rt);
    BotInput input(kFrame);
    WeaponDraw draw(kFrame);
    ASSERT_TRUE(draw.draw(view, input));
    EXPECT_FALSE(input.held().pointerButtons[0]);
    EXPECT_EQ(input.held().axes.at(std::string(kWeaponCycle)), 1.0f);
}

TEST(TreeFall, ATreeIsDownOnceItLeftItsPlaceOrTipped) {
    SeenObject tree;
    tree.path = "Levels/Level7/Tree4";
    tree.position = {-28, 0, 12};
    tree.forward = {0, 0, 1};
    TreeFall fall;
    EXPECT_FALSE(fall.fallen(tree)) << "not watched yet";
    fall.watch(tree);
    EXPECT_FALSE(fall.fallen(tree));

    SeenObject pushed = tree;
    pushed.position.x -= 0.4f;
    EXPECT_TRUE(fall.fallen(pushed));
    SeenObject tipped = tree;
    tipped.forward = {0, -0.3f, 0.95f};
    EXPECT_TRUE(fall.fallen(tipped));
    SeenObject swaying = tree;
    swaying.position.x -= 0.1f;
    EXPECT_FALSE(fall.fallen(swaying));

    SeenObject other = pushed;
    other.path = "Levels/Level7/Tree5";
    EXPECT_FALSE(fall.fallen(other)) << "another tree is not the one watched";
    fall.watch(other);
    EXPECT_FALSE(fall.fallen(other)) << "the next tree is watched where it stands";
    fall.watch(tree);
    EXPECT_FALSE(fall.fallen(tree));
}

TEST(Sidestep, AFollowerAheadIsWalkedRoundAndOneBehindOrFarIsLeftAlone) {
    Grove g;
    const PlayerView view(*g.rt);
    SeenObject me;
    me.path = "PlayerHolder/Player";
    struct Case {
        float dx, dz;
        bool bent;
    };
    // The follower stands 1.2 m along +z.
    for (const Case c : {Case{0, 1, true}, Case{0, -1, false}, Case{1, 0, false}}) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dz);
        float dx = c.dx;
        float dz = c.dz;
        autoplay::sidestep(view, me, dx, dz);
        if (c.bent) {
            EXPECT_GT(std::abs(dx), 0.5f) << "turned aside";
            EXPECT_GT(dz, 0) << "still on its way";
        } else {
            EXPECT_EQ(dx, c.dx);
            EXPECT_EQ(dz, c.dz);
        }
    }
    g.rt->find("Follower")->transform().setPosition({0, 0, 5});
    float dx = 0;
    float dz = 1;
    autoplay::sidestep(view, me, dx, dz);
    EXPECT_EQ(dx, 0) << "far enough ahead";
}

TEST(Fighter, AWarriorComingOnAslantIsFacedWhereHeWillMeetTheBlade) {
    // He is due north, 5 m off, and comes south drifting west (round someone in his way): the
    // player faces where he is now, and turns west of it, to where he will be.
    autoplay::FightSight sight;
    sight.yaw = 0;
    sight.foes.push_back({"Levels/Level7/Enemy1", {0, 0, 5}, {-1.2f, 0, -3.3f}, 1, true});
    autoplay::Fighter fighter(kFrame);
    const autoplay::FightMove move = fighter.decide(sight);
    EXPECT_TRUE(move.engaged);
    EXPECT_FALSE(move.strike) << "the blade would pass east of him";
    EXPECT_GT(move.stickAmount, 0);
    EXPECT_LT(move.stickX, -0.3f) << "turned west, ahead of him";
    EXPECT_GT(move.stickZ, 0);

    // Coming straight, the same warrior needs no turn.
    autoplay::Fighter straight(kFrame);
    sight.foes[0].velocity = {0, 0, -3.3f};
    EXPECT_EQ(straight.decide(sight).stickAmount, 0);
}

} // namespace
} // namespace canopy::test

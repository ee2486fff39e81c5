// The player's character in tables: the weapon classifiers and stances, cycling targets, roll
// angles, the attack table under a seeded random and the air-control factor; and a character
// built without what it needs, which says so once and stands down.

#include "app/GameRuntime.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/data/AssetLibrary.hpp"
#include "platform/data/Template.hpp"
#include "platform/input/TouchControls.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "player/GUIControls.hpp"
#include "player/SwordAttack.hpp"
#include "player/TamarindController.hpp"
#include "player/WeaponManager.hpp"
#include "support/GameSceneFaults.hpp"
#include "support/TestRuntime.hpp"

#include <gtest/gtest.h>

namespace canopy::test {
namespace {

using C = TamarindController;
using W = CharacterWeapons;

// Checks the player character at two levels. The plain tests feed tables to static functions that
// need no scene; the fixture's tests spawn the template's character on flat ground, call its parts
// directly and step frames to let locks, coroutine-like waits and physics play out. The armed blow
// and the weapon manager's instance are static, so they outlive a single runtime, and tests that
// touch them must leave them cleared. The last test instead loads whole scene texts and reads the
// report of their refusal.
TEST(PlayerWeapons, ClassifiersCoverEveryNumberOnce) {
    // Each number from 1 to 20 is one-handed or two-handed, never both; -1 and 0 are none.
    for (int n = -1; n <= 21; ++n) {
        // The loop runs one past each end: 0 and -1 must be none, while 21 is neither none nor
        // handed, which pins the upper edge at 20.
        const bool none = n < 1;
        EXPECT_EQ(W::IsNoWeapon(n), none) << n;
        const bool handed = n >= 1 && n <= 20;
        EXPECT_EQ(W::Is1HandedWeapon(n) || W::Is2HandedWeapon(n), handed) << n;
        EXPECT_FALSE(W::Is1HandedWeapon(n) && W::Is2HandedWeapon(n)) << n;
        EXPECT_FALSE(W::IsLeftWeapon(n) && W::IsRightWeapon(n)) << n;
        // Left and right weapons must lie within the one-handed ones, so a new one-handed number
        // has to be added to both classifiers consistently.
        if (W::IsLeftWeapon(n) || W::IsRightWeapon(n)) {
            EXPECT_TRUE(W::Is1HandedWeapon(n)) << n;
        }
    }
    for (int n : {7, 8, 10, 12, 14, 16}) {
        EXPECT_TRUE(W::IsLeftWeapon(n)) << n;
    }
    for (int n : {9, 11, 13, 15, 17, 19}) {
        EXPECT_TRUE(W::IsRightWeapon(n)) << n;
    }
    for (int n : {1, 6, 18, 20}) {
        EXPECT_TRUE(W::Is2HandedWeapon(n)) << n;
    }
}

TEST(PlayerWeapons, CyclingTargetsWrap) {
    struct Row {
        int stance, upDown, target;
    };
    // Up and down walk the ring 1 to 6: 6 up gives 1 and 1 down gives 6. Numbers outside the ring
    // are not all treated alike: 8 and 16 up give 1 but 17 up gives 18, and 8 down gives 7 while
    // 19 and 21 down give 6.
    for (const Row r : {Row{0, 1, 1}, Row{1, 1, 2}, Row{5, 1, 6}, Row{6, 1, 1}, Row{8, 1, 1},
                        Row{16, 1, 1}, Row{17, 1, 18}, Row{1, 0, 6}, Row{0, 0, 6}, Row{3, 0, 2},
                        Row{19, 0, 6}, Row{21, 0, 6}, Row{8, 0, 7}}) {
        EXPECT_EQ(W::cycleTwoHandTarget(r.stance, r.upDown), r.target)
            << r.stance << " " << r.upDown;
    }
    // A direction of 2 is neither up nor down, and the answer is a marker instead of a weapon
    // number.
    EXPECT_EQ(W::cycleTwoHandTarget(3, 2), W::kNoCycle);
    struct Hands {
        int left, right, leftRight, target;
    };
    // With 1 the right hand steps through the odd numbers, 9 to 11 and on to 17, then back to 9;
    // 19 also goes to 9. With 0 the left hand steps through the even ones, 8 to 16, then back to
    // 8, and 7 enters at 8. A 2 gives 0 whatever is held here.
    for (const Hands h :
         {Hands{0, 0, 1, 9}, Hands{0, 9, 1, 11}, Hands{0, 15, 1, 17}, Hands{0, 17, 1, 9},
          Hands{0, 19, 1, 9}, Hands{0, 0, 0, 8}, Hands{7, 0, 0, 8}, Hands{8, 0, 0, 10},
          Hands{14, 0, 0, 16}, Hands{16, 0, 0, 8}, Hands{8, 9, 2, 0}}) {
        EXPECT_EQ(W::cycleLeftRightTarget(h.left, h.right, h.leftRight), h.target)
            << h.left << " " << h.right << " " << h.leftRight;
    }
}

TEST(PlayerActions, RollNumbersByDashAngle) {
    const Vector3 forward{0, 0, 1};
    const Vector3 up{0, 1, 0};
    struct Row {
        Vector3 dash;
        int roll;
    };
    // Rolls 1 to 4 are forward, right, back and left, each a quarter turn wide and split at 45
    // degrees. A dash of (1, 0, 1.01) is about 44.7 degrees off forward, so it is still 1; at 0.99
    // it is about 45.3 degrees and becomes 2.
    for (const Row r :
         {Row{{0, 0, 1}, 1}, Row{{1, 0, 0}, 2}, Row{{0, 0, -1}, 3}, Row{{-1, 0, 0}, 4},
          Row{{1, 0, 1.01f}, 1}, Row{{1, 0, 0.99f}, 2}, Row{{1, 0, -0.99f}, 2},
          Row{{1, 0, -1.01f}, 3}, Row{{-1, 0, -0.99f}, 4}, Row{{-1, 0, 1.01f}, 1},
          // Exactly on a boundary, or no direction at all: no roll.
          Row{{1, 0, 1}, 0}, Row{{1, 0, -1}, 0}, Row{{-1, 0, -1}, 0}, Row{{-1, 0, 1}, 0},
          Row{{0, 0, 0}, 0}}) {
        EXPECT_EQ(CharacterDodges::rollNumberFor(r.dash, forward, up), r.roll)
            << r.dash.x << "," << r.dash.z;
    }
    // The angles are the character's own: turned to face +x, a dash along +x is forward.
    EXPECT_EQ(CharacterDodges::rollNumberFor({1, 0, 0}, {1, 0, 0}, up), 1);
    // Facing +x puts the right side at -z, so the dash that counts as backward for a character
    // facing +z is a roll to the right here.
    EXPECT_EQ(CharacterDodges::rollNumberFor({0, 0, -1}, {1, 0, 0}, up), 2);
}

TEST(PlayerActions, AttackTable) {
    struct Row {
        Weapon stance;
        int side, left, right;
        // Both ends belong to the range of attack numbers: the sword's row gives 8 to 14, the same
        // bounds the seeded attacks below are held to. The shield's 1 to 1 leaves a single choice.
        int first, last;
        float lock;
        bool arms;
    };
    // For one-handed stances the weapon number in the attacking hand decides the range, so the
    // same stance and side give 4 to 6 with 11 in hand but 8 to 14 with 9. The two-handed rows
    // differ by stance, in lock time as well as in range.
    const Row rows[] = {
        {Weapon::UNARMED, 2, 0, 0, 4, 6, 0.7f, true},
        {Weapon::ARMED, 2, 0, 11, 4, 6, 0.7f, true},        // The knife.
        {Weapon::ARMED, 2, 0, 9, 8, 14, 0.7f, true},        // The sword.
        {Weapon::ARMED, 2, 0, 19, 1, 7, 0.75f, true},       // The spear.
        {Weapon::ARMEDSHIELD, 2, 7, 15, 5, 9, 0.75f, true}, // An item.
        {Weapon::UNARMED, 1, 0, 0, 1, 3, 0.7f, false},
        {Weapon::ARMED, 1, 14, 0, 1, 4, 0.75f, false},
        {Weapon::ARMED, 1, 8, 9, 1, 7, 0.7f, false},
        {Weapon::ARMED, 1, 12, 0, 1, 3, 0.75f, false},
        {Weapon::ARMED, 3, 8, 9, 1, 3, 0.75f, false},
        {Weapon::ARMED, 5, 0, 13, 0, 0, 0.75f, false},
        {Weapon::TWOHANDSWORD, 1, 1, 0, 1, 10, 1.1f, true},
        {Weapon::TWOHANDSPEAR, 2, 2, 0, 1, 9, 1.1f, true},
        {Weapon::TWOHANDCLUB, 2, 20, 0, 1, 9, 1.1f, false},
        {Weapon::RIFLE, 2, 18, 0, 1, 2, 1.1f, false},
        {Weapon::SHIELD, 1, 7, 0, 1, 1, 1.1f, true},
        {Weapon::TWOHANDAXE, 3, 3, 0, 1, 5, 1.5f, true},
        {Weapon::STAFF, 2, 6, 0, 1, 5, 1.0f, true},
        {Weapon::TWOHANDBOW, 2, 4, 0, 1, 5, 0.75f, true},
        {Weapon::TWOHANDCROSSBOW, 1, 5, 0, 1, 5, 0.75f, true},
    };
    for (const Row& r : rows) {
        const CharacterCombat::AttackPlan plan =
            CharacterCombat::attackPlan(r.stance, r.side, r.left, r.right);
        EXPECT_EQ(plan.first, r.first) << static_cast<int>(r.stance) << " side " << r.side;
        EXPECT_EQ(plan.last, r.last) << static_cast<int>(r.stance) << " side " << r.side;
        EXPECT_FLOAT_EQ(plan.lockTime, r.lock) << static_cast<int>(r.stance);
        EXPECT_EQ(plan.arms, r.arms) << static_cast<int>(r.stance) << " side " << r.side;
    }
}

TEST(PlayerMovement, AirControlFactorOnlyForExactDiagonals) {
    EXPECT_FLOAT_EQ(CharacterMovement::diagonalFactor({1, 0, 1}), 0.7f);
    EXPECT_FLOAT_EQ(CharacterMovement::diagonalFactor({-1, 0, 1}), 0.7f);
    EXPECT_FLOAT_EQ(CharacterMovement::diagonalFactor({1, 0, -1}), 0.7f);
    // The factor is matched on exact values, not on the angle: 0.99 beside 1 gets no reduction.
    // For a full diagonal, 0.7 brings the input's length of about 1.41 back to about 0.99.
    EXPECT_FLOAT_EQ(CharacterMovement::diagonalFactor({1, 0, 0.99f}), 1.0f);
    EXPECT_FLOAT_EQ(CharacterMovement::diagonalFactor({1, 0, 0}), 1.0f);
    EXPECT_FLOAT_EQ(CharacterMovement::diagonalFactor({0, 0, 0}), 1.0f);
}

/// A runtime with ground, a main camera and one character copied from the template.
class Character : public ::testing::Test {
protected:
    // Some tests call this again for a fresh world. The assignment then destroys the previous
    // runtime, so references to its objects and characters must not be used afterwards.
    void SetUp() override {
        runtime = createGameRuntime(quietOptions(), GameRuntimeKind::Scenario);
        SceneObject& ground = runtime->createObject("Ground");
        // Half a unit down with a height of 1 puts the top face at y 0, level with the point where
        // characters are spawned.
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().setSize({40, 1, 40});
        SceneObject& camera = runtime->createObject("MainCamera");
        camera.setTag("MainCamera");
        camera.addComponent<Camera>();
    }
    // Runs while the fixture still holds its runtime, and clears the static so that the next test
    // does not start with this one's manager.
    void TearDown() override { WeaponManager::instance.reset(); }

    // The reference lasts only while the component does. A test in which the controller removes
    // itself has to keep the object instead.
    C& spawnCharacter() {
        auto source = runtime->assets().get<Template>("templates/player.json");
        SceneObject& o = runtime->instantiate(*source, {0, 0, 0}, Quaternion::identity());
        return *o.getComponent<C>();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            runtime->frame(kFrame);
        }
    }
    // Counts lines equal to the whole text since the runtime was made, so expecting 1 proves both
    // that the line came and that it was not repeated on later frames.
    int logged(std::string_view text) const {
        int n = 0;
        for (const LogLine& line : runtime->log().lines()) {
            n += line.text == text ? 1 : 0;
        }
        return n;
    }

    std::unique_ptr<Runtime> runtime;
};

TEST_F(Character, WeaponStateFollowsTheNumberAndTheShieldHand) {
    C& c = spawnCharacter();
    Animator& a = *c.animator;
    struct Row {
        int number, left, right;
        Weapon stance;
    };
    for (const Row r : {Row{-1, 0, 0, Weapon::RELAX}, Row{0, 0, 0, Weapon::UNARMED},
                        Row{1, 0, 0, Weapon::TWOHANDSWORD}, Row{6, 0, 0, Weapon::STAFF},
                        Row{11, 0, 11, Weapon::ARMED}, Row{19, 0, 19, Weapon::ARMED},
                        Row{7, 7, 0, Weapon::SHIELD}, Row{9, 7, 9, Weapon::ARMEDSHIELD},
                        Row{18, 0, 0, Weapon::RIFLE}, Row{20, 0, 0, Weapon::TWOHANDCLUB}}) {
        // The animator keeps its integers between rows, so both hands are written each time and a
        // shield from one row cannot turn the next into ARMEDSHIELD.
        a.setInteger("LeftWeapon", r.left);
        a.setInteger("RightWeapon", r.right);
        c.weapons().SetWeaponState(r.number);
        EXPECT_EQ(c.weapons().weapon, r.stance) << r.number;
    }
    // Numbers without a stance leave it as it is.
    c.weapons().SetWeaponState(21);
    // TWOHANDCLUB is what the table's last row, number 20, left behind.
    EXPECT_EQ(c.weapons().weapon, Weapon::TWOHANDCLUB);
    c.weapons().SetWeaponState(-2);
    EXPECT_EQ(c.weapons().weapon, Weapon::TWOHANDCLUB);
}

TEST_F(Character, StandingAttacksUnderASeededRandom) {
    C& c = spawnCharacter();
    frames(90); // Past the start's sheath lock, grounded.
    ASSERT_TRUE(c.movement().isGrounded);
    ASSERT_TRUE(c.locks().canAction);
    // Stance and hand are set directly, which skips a weapon change and any lock that would come
    // with it.
    c.weapons().weapon = Weapon::ARMED;
    c.weapons().rightWeapon = 9;
    for (int i = 0; i < 20; ++i) {
        // Cleared before each attack, so that finding the blow armed below is proof that this
        // attack armed it.
        C::disarmBlow();
        c.combat().Attack(2);
        // Read before any frame runs, while it still holds the number this attack picked.
        const int n = c.animator->getInteger("Action");
        EXPECT_GE(n, 8);
        EXPECT_LE(n, 14);
        EXPECT_TRUE(C::blowArmed());
        frames(1);
        EXPECT_FALSE(c.locks().canAction); // The lock takes hold a frame later.
        // Within the lock a direct call still sets "Action" to 0 and fires the trigger.
        c.combat().Attack(2);
        EXPECT_EQ(c.animator->getInteger("Action"), 0);
        // Together with the frame above that makes 45 frames, or 0.75 s, enough for a 0.7 s lock
        // that takes hold a frame late.
        frames(44); // 0.73 s: the sword's 0.7 s lock is over.
        ASSERT_TRUE(c.locks().canAction) << i;
    }
    // The flag is static and the last attack may have left it set for whichever test comes next.
    C::disarmBlow();
}

TEST_F(Character, AHitWhileBlockingOnlyEverPushesBackward) {
    C& c = spawnCharacter();
    c.object().getComponent<GUIControls>()->setEnabled(false); // Its toggle owns the block.
    runtime->service<TouchControls>().scripted().setAxis("TargetBlock", -1);
    frames(90);
    ASSERT_TRUE(c.combat().isBlocking);
    // Taken after the 90 frames, so that settling on the ground is not counted as a push.
    const Vector3 start = c.transform().position();
    // The number is drawn at random from 1 and 2, so a dozen hits make it likely that both are
    // seen.
    for (int i = 0; i < 12; ++i) {
        c.health().GetHit();
        EXPECT_GE(c.animator->getInteger("Action"), 1);
        EXPECT_LE(c.animator->getInteger("Action"), 2);
        frames(40); // Past the hit lock, blocking again.
        ASSERT_TRUE(c.combat().isBlocking) << i;
    }
    const Vector3 moved = c.transform().position() - start;
    // The bound covers the sum of all twelve pushes, so even a small sideways part in one of them
    // would show.
    EXPECT_NEAR(moved.x, 0, 1e-3);
    EXPECT_LT(moved.z, -0.05f); // Backward: the character faces +z.
}

TEST_F(Character, CreationClearsAnArmedBlowOfAnEarlierRun) {
    C::armBlow();
    // No frame follows, so the flag has to be cleared while the character is being created, not on
    // its first update.
    spawnCharacter();
    EXPECT_FALSE(C::blowArmed());
}

TEST_F(Character, WithoutItsPartsItSaysSoAndStandsDown) {
    struct Case {
        bool animator, body, capsule;
        const char* line;
    };
    for (const Case k : {Case{false, true, true, "ERROR: There is no animator for character."},
                         Case{true, false, true,
                              "TamarindController on P: no Rigidbody on the "
                              "character"},
                         Case{true, true, false,
                              "TamarindController on P: no CapsuleCollider "
                              "on the character"}}) {
        SetUp(); // A world of its own, so each case's lines are counted alone.
        SceneObject& p = runtime->createObject("P");
        // Kept inactive until every part is on, so the components wake together. Woken as it was
        // added, the controller could report a part that was merely still to come.
        p.setActive(false);
        if (k.body) {
            p.addComponent<Rigidbody>();
        }
        if (k.capsule) {
            p.addComponent<CapsuleCollider>();
        }
        if (k.animator) {
            p.addComponent<Animator>();
        }
        p.addComponent<C>();
        p.addComponent<WeaponManager>();
        p.addComponent<GUIControls>();
        p.setActive(true);
        frames(3);
        EXPECT_EQ(logged(k.line), 1) << k.line;
        // Standing down means that the controller removes itself; the object and its other
        // components stay.
        EXPECT_EQ(p.getComponent<C>(), nullptr) << k.line;
        // The two components that depend on the controller must each notice its absence and report
        // it once, rather than reach for it every frame.
        EXPECT_EQ(logged("WeaponManager on P: no TamarindController to arm"), 1);
        EXPECT_EQ(logged("GUIControls on P: no TamarindController to drive"), 1);
    }
}

TEST_F(Character, WithoutACameraItSaysSoAndStandsDown) {
    // The camera goes first and a frame passes, so that the new character cannot find it when it
    // looks for one.
    runtime->destroy(*runtime->find("MainCamera"));
    frames(1);
    auto source = runtime->assets().get<Template>("templates/player.json");
    // Holds the object rather than using the fixture's helper, whose reference to the controller
    // would dangle once the controller has removed itself.
    SceneObject& o = runtime->instantiate(*source, {0, 0, 0}, Quaternion::identity());
    frames(2);
    EXPECT_EQ(logged("ERROR: There is no camera in scene."), 1);
    EXPECT_EQ(o.getComponent<C>(), nullptr);
}

TEST_F(Character, StandingJumpsAndRollsLeaveASlightSlope) {
    // A body resting a hair above the ground reads as standing on a slight slope, held still.
    const auto hovering = [&] {
        C& c = spawnCharacter();
        c.transform().setPosition({0, 0.2f, 0});
        frames(2);
        // Confirms that the slope state really holds before the jump or roll; without it the
        // checks below would pass without testing the way out of that state.
        EXPECT_TRUE(c.movement().onAllowableSlope);
        return &c;
    };
    C* c = hovering();
    c->jumps()._Jump();
    frames(10);
    // The start is at 0.2, so ten frames must lift the body by more than 0.6; one still held to
    // the slope would stay near the ground.
    EXPECT_GT(c->transform().position().y, 0.8f) << "the standing jump rises";
    // The first character is removed before the second is spawned at the same spot, or the two
    // bodies would overlap.
    runtime->destroy(c->object());
    frames(1);
    c = hovering();
    // Only the dash is given, with no movement input, and 2 is the roll to the right, so the
    // travel must come from the roll itself along +x.
    c->input().dash = {1, 0, 0};
    c->dodges()._Roll(2);
    frames(10);
    EXPECT_GT(c->transform().position().x, 0.8f) << "the roll with no movement input moves";
}

TEST_F(Character, MissingPartsInPlayCostOneErrorLineAndNothingElse) {
    C& c = spawnCharacter();
    frames(2);
    // A climb with no ladder: no mount, gravity kept.
    c.climbing()._Climbing();
    // A little over a second of play, long enough for a late mount, a lost gravity or a second
    // error line to show.
    frames(70);
    EXPECT_EQ(logged("TamarindController on Player: no ladder to climb"), 1);
    EXPECT_EQ(c.movement().tamarindState, TamarindState::DEFAULT);
    EXPECT_FLOAT_EQ(c.movement().gravity, -9.8f);
    // An armed blow on a "Stone" or an "Enemy" without its component is spent.
    SceneObject* knife = c.object().findPath("Weapons/Knife");
    ASSERT_TRUE(knife && knife->getComponent<SwordAttack>());
    // The knife's volume meets nothing while its object is inactive, so it has to be shown before
    // a box is put on it.
    knife->setActive(true);
    for (const auto& [tag, line] :
         {std::pair{"Stone", "SwordAttack on Player/Weapons/Knife: Rock has no StoneManager"},
          {"Enemy", "SwordAttack on Player/Weapons/Knife: Rock has no CharacterStats"}}) {
        // Each round needs its own blow, since the one before has been spent even though the
        // struck object lacked its component.
        C::armBlow();
        SceneObject& rock = runtime->createObject("Rock");
        rock.setTag(tag);
        rock.transform().setPosition(knife->transform().position());
        rock.addComponent<BoxCollider>().setSize({0.2f, 0.2f, 0.2f});
        frames(2);
        EXPECT_FALSE(C::blowArmed()) << tag;
        EXPECT_EQ(logged(line), 1) << line;
        // Removed before the next round, which places another box of the same name at the same
        // spot and must be met as a new contact.
        runtime->destroy(rock);
        frames(1);
    }
    // Into the water with no splash emitter: the character swims, the splash is skipped.
    c.swimming().FXSplash = {};
    auto water = runtime->assets().get<Template>("templates/water.json");
    runtime->instantiate(*water, {0, -1, 0}, Quaternion::identity());
    frames(3);
    EXPECT_EQ(c.movement().tamarindState, TamarindState::SWIMMING);
}

TEST_F(Character, ASwingReachingOutStrikesATargetAlreadyTouchedAndNothingElse) {
    // Standing, the knife's volume already touches a wall and, behind it in touch order, an
    // enemy: the blow armed after both came in meets the enemy as the swing reaches out, and
    // the wall, met when it came in, spends no blow.
    C& c = spawnCharacter();
    frames(90);
    SceneObject* knife = c.object().findPath("Weapons/Knife");
    ASSERT_TRUE(knife && knife->getComponent<SwordAttack>());
    knife->setActive(true);
    // Both boxes have to come into touch with no blow armed, or the first contact would spend it
    // before the swing is tried.
    C::disarmBlow();
    // Runs two frames for each box, so that the contact is registered before the next one is
    // created; this is what puts the wall ahead of the enemy in touch order.
    auto boxAtTheKnife = [&](const char* name, const char* tag) -> SceneObject& {
        SceneObject& box = runtime->createObject(name);
        box.setTag(tag);
        box.transform().setPosition(knife->transform().position());
        box.addComponent<BoxCollider>().setSize({0.2f, 0.2f, 0.2f});
        frames(2);
        return box;
    };
    boxAtTheKnife("Wall", "Untagged");
    SceneObject& rock = boxAtTheKnife("Rock", "Enemy");
    const char* struck = "SwordAttack on Player/Weapons/Knife: Rock has no CharacterStats";
    // Contact without an armed blow must not strike, so the single line counted below can only
    // come from the swing.
    ASSERT_EQ(logged(struck), 0);
    C::armBlow();
    knife->getComponent<SwordAttack>()->swingReached();
    EXPECT_EQ(logged(struck), 1);
    EXPECT_FALSE(C::blowArmed());
    // With the enemy gone and a frame run to end its contact, the wall is the only box left on the
    // knife.
    runtime->destroy(rock);
    frames(1);
    C::armBlow();
    knife->getComponent<SwordAttack>()->swingReached();
    EXPECT_TRUE(C::blowArmed()) << "the wall touched before the blow spends none";
    C::disarmBlow();
}

TEST_F(Character, ASwingCutShortBringsTheWeaponsBack) {
    C& c = spawnCharacter();
    frames(90); // Past the level start's weapon lock.
    SceneObject* weapons = c.object().findPath("Weapons");
    ASSERT_NE(weapons, nullptr);
    // The attack moves the weapons' holder in the character's own space, so the local position is
    // compared; the push of the hit does not enter into it.
    const Vector3 rest = weapons->transform().localPosition();
    c.combat().Attack(2);
    frames(15); // Past the swing's way out.
    // Makes sure that the weapons are well out when the hit lands. Were they still at rest, the
    // final check would pass without a return.
    ASSERT_GT(weapons->transform().localPosition().z, rest.z + 0.5f);
    c.health().GetHit(); // Leaves the attack before the swing comes back.
    frames(60);
    EXPECT_NEAR(weapons->transform().localPosition().z, rest.z, 1e-5);
}

TEST_F(Character, ChangesAskedForInARowEndAtTheLastWithOneWeaponShown) {
    // The knife, sword and spear (11, 9, 19) asked for a few frames apart, as quick taps of the
    // weapon button do: at no frame are two shown, and the hand ends with the last one asked.
    struct Case {
        std::vector<int> asked;
        int frameGap;
        // Asking for -1 ends with 0 in the right hand, so the expected hand is given apart from
        // the number asked.
        int right;
        const char* shown; // Null: none.
    };
    // The gaps of 1, 3, 6 and 20 frames put the next request at different points of a change still
    // under way. The third case asks for 11 twice, so an earlier request for the same weapon must
    // not be taken for the last one.
    const Case cases[] = {
        {{11, 9, 19}, 6, 19, "Weapons/Spear"},
        {{11, 9}, 1, 9, "Weapons/Sword"},
        {{19, 11, 9, 11}, 20, 11, "Weapons/Knife"},
        {{9, -1}, 3, 0, nullptr},
    };
    for (const Case& k : cases) {
        SetUp();
        C& c = spawnCharacter();
        frames(90); // Past the start's sheath.
        auto shownCount = [&] {
            int n = 0;
            // Reads each weapon's own switch, which is what a change of weapon turns on and off.
            for (const char* path : {"Weapons/Knife", "Weapons/Sword", "Weapons/Spear"}) {
                n += c.object().findPath(path)->activeSelf() ? 1 : 0;
            }
            return n;
        };
        for (const int number : k.asked) {
            c.weapons().weaponHandler(number);
            for (int i = 0; i < k.frameGap; ++i) {
                frames(1);
                // Checked on every frame, because two weapons shown together for a moment would be
                // gone again by the end.
                ASSERT_LE(shownCount(), 1) << k.asked.size() << " asked, gap " << k.frameGap;
            }
        }
        // Ten seconds, ample for any queued changes to finish, and still watched frame by frame.
        for (int i = 0; i < 600; ++i) {
            frames(1);
            ASSERT_LE(shownCount(), 1) << k.asked.size() << " asked, gap " << k.frameGap;
        }
        EXPECT_EQ(c.weapons().rightWeapon, k.right) << k.asked.back();
        EXPECT_EQ(shownCount(), k.shown ? 1 : 0) << k.asked.back();
        if (k.shown) {
            EXPECT_TRUE(c.object().findPath(k.shown)->activeSelf()) << k.shown;
        }
    }
}

TEST_F(Character, ACameraLookingStraightDownStillSteers) {
    C& c = spawnCharacter();
    // Looking straight down with the top of the picture toward +z.
    runtime->find("MainCamera")->transform().setRotation(Quaternion::euler(90, 0, 0));
    // The view direction has no horizontal part here, so forward cannot come from flattening it;
    // the top of the picture has to stand in, which makes forward +z.
    c.input().vertical = 1;
    c.input().horizontal = 0;
    // Called directly with no frame in between, so nothing reads the controls anew and replaces
    // the values just set.
    c.CameraRelativeInput();
    EXPECT_NEAR(c.input().move.z, 1, 1e-5);
    EXPECT_NEAR(c.input().move.x, 0, 1e-5);
    c.input().vertical = 0;
    c.input().horizontal = 1;
    c.CameraRelativeInput();
    EXPECT_NEAR(c.input().move.x, 1, 1e-5);
}

TEST(PlayerScene, ARequiredReferenceLeftEmptyIsRefusedNamingTheField) {
    // Each field is set to null in a scene of its own, so one refusal cannot hide another.
    for (const char* field : {"healthBar", "DamagePlayer", "bloodSplash"}) {
        const std::string scene =
            std::string(R"({ "objects": [ { "template": "templates/player.json",
            "name": "Hero", "overrides": { ":TamarindController.)") +
            field + R"(": null } } ] })";
        const FaultRun run = runFaultyScene(scene, "", "canopy-player-");
        EXPECT_EQ(run.status, 1) << run.report;
        // The message must carry the name the scene gives the object, Hero, as well as the
        // component and the field, so that the faulty entry can be found.
        const std::string expected = std::string("faulty.json: Hero:TamarindController.") + field +
                                     ": is required but not set";
        EXPECT_NE(run.report.find(expected), std::string::npos) << run.report;
    }
}

} // namespace
} // namespace canopy::test

// The bot's purse and its shopping: what it buys for which cash and weapons, the whole
// campaign's cash from the shop's prices and the levels' rewards, what it reads off the
// screen (the shop's display, its buttons, the weapon in hand, each reward line once), and
// its way through the real hub: to the shop and out to the level selection.

#include "app/autoplay/Shopper.hpp"
#include "app/GameRuntime.hpp"
#include "app/PlayerView.hpp"
#include "app/PointerRelay.hpp"
#include "app/autoplay/BotInput.hpp"
#include "app/autoplay/MenuWalker.hpp"
#include "platform/input/TouchControls.hpp"
#include "platform/scene/SceneLoader.hpp"
#include "platform/scene/SceneObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Interface.hpp"
#include "platform/ui/Text.hpp"
#include "session/GameManager.hpp"
#include "session/PlayerPositionManager.hpp"
#include "support/TestRuntime.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace canopy::test {
namespace {

using autoplay::kWeaponsOnSale;
using autoplay::Shopper;
using nlohmann::json;

// Tests the bot's shopping from its bare rules up to the real menus. A Shopper is first fed cash
// and ownership by hand, then run through the campaign's rewards, then shown a small mock screen
// through a PlayerView, and last used inside a MenuWalker on the loaded hub scene. Prices are
// checked against the scene data first, since the later sums rest on them. The hub runs set up
// stored values and static game state before loading, and compare the purse with the store at the
// end.
constexpr std::size_t kKnife = 0;
// These are positions in kWeaponsOnSale, so they must follow the order of that table.
constexpr std::size_t kSword = 1;
constexpr std::size_t kSpear = 2;

// Searches depth first and returns the first object of that name, or null if there is none. The
// pointer leads into the JSON passed in, which must therefore stay alive while the result is used.
const json* findObject(const json& entries, const std::string& name) {
    for (const json& o : entries) {
        // The empty default lets entries without a name pass by instead of throwing.
        if (o.value("name", "") == name) {
            return &o;
        }
        // Objects without children are leaves, and the search goes on with the next sibling.
        if (const auto children = o.find("children"); children != o.end()) {
            if (const json* inner = findObject(*children, name)) {
                return inner;
            }
        }
    }
    return nullptr;
}

// Parses the scene file afresh on each call and returns it by value; the parser throws if the file
// can't be read as JSON, which fails the test.
json hubScene() {
    std::ifstream in(std::string(CANOPY_ASSET_DIR) + "/scenes/AllScenes.json");
    return json::parse(in);
}

TEST(Shopper, BuysTheCheapestWeaponNotOwnedThatTheCashCovers) {
    struct Case {
        const char* what;
        std::optional<int> cash;
        bool sword, spear;
        std::optional<std::size_t> buys;
    };
    // The cases sit on the edges of the prices 1500 and 3000: one short, exactly enough, and
    // enough for both.
    const Case cases[] = {
        {"a saved game's cash not read yet", std::nullopt, false, false, std::nullopt},
        {"one short of the sword", 1499, false, false, std::nullopt},
        {"the sword's price exactly", 1500, false, false, kSword},
        {"cash for both: the cheaper", 9000, false, false, kSword},
        {"the sword owned, short of the spear", 2999, true, false, std::nullopt},
        {"the sword owned: the spear", 3000, true, false, kSpear},
        {"the spear owned but not the sword", 2000, false, true, kSword},
        {"every weapon owned: never the mask", 9000, true, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Shopper s;
        EXPECT_TRUE(s.owns(kKnife)) << "the game hands over the knife";
        if (c.cash) {
            s.sawCash(*c.cash);
        } else {
            // A new Shopper starts with a known purse, so the unknown one has to be asked for. The
            // 250 earned next must not turn it into a known 250.
            s.forgetCash();
            s.earned(250);
            EXPECT_FALSE(s.cash()) << "a reward on an unknown purse is still unknown";
        }
        s.sawOwned(kSword, c.sword);
        s.sawOwned(kSpear, c.spear);
        EXPECT_EQ(s.toBuy(), c.buys);
    }
}

TEST(Shopper, TheCampaignsCashFollowsTheShopsPricesAndTheLevelsRewards) {
    // The prices the bot knows are the shop's, on its scripts and on its price tags.
    const json scene = hubScene();
    // Points into `scene`, which is why the scene is kept in a local and not passed on as a
    // temporary.
    const json* shop = findObject(scene["objects"], "ItemShop");
    ASSERT_TRUE(shop);
    const json& fields = (*shop)["components"].at(0)["fields"];
    // Listed in the order of kWeaponsOnSale, since one index runs through both.
    const char* priceFields[] = {"ObjectOnePrice", "ObjectTwoPrice", "ObjectThirdPrice"};
    for (std::size_t i = 0; i < kWeaponsOnSale.size(); ++i) {
        EXPECT_EQ(fields[priceFields[i]].get<int>(), kWeaponsOnSale[i].price) << priceFields[i];
        const json* card = findObject(scene["objects"], std::string(kWeaponsOnSale[i].card));
        ASSERT_TRUE(card) << kWeaponsOnSale[i].card;
        // Looked up among this card's own children, because a search of the whole scene would stop
        // at the first card's tag.
        const json* tag = findObject((*card)["children"], "Price");
        ASSERT_TRUE(tag);
        EXPECT_EQ((*tag)["components"].at(0)["fields"]["text"].get<std::string>(),
                  std::to_string(kWeaponsOnSale[i].price));
    }

    // A fresh store: each level's reward, the sword from level three's pick-up, and a visit
    // to the shop whenever the cash after a level covers a weapon not owned.
    Shopper s;
    std::vector<int> cash;
    std::vector<std::string> purchases;
    for (int level = 1; level <= 10; ++level) {
        // Asked before the level is played, so it sees the cash from the levels before. Ahead of
        // level 10 that is 3650: the spear takes 3000, 650 remain, and the last reward of 1000
        // makes 1650.
        if (const auto weapon = s.toBuy()) {
            s.bought(*weapon);
            purchases.push_back(std::string(kWeaponsOnSale[*weapon].card) + " before level " +
                                std::to_string(level));
        }
        if (level == 3) {
            // This is why no sword is bought: it is owned by the time the cash first passes 1500,
            // at 1600 after level 5. After level 8 the 2950 are still 50 short of the spear.
            s.sawOwned(kSword, true); // Held in the hand after the pick-up.
        }
        s.earned(GameManager::kRewards[static_cast<std::size_t>(level - 1)]);
        cash.push_back(*s.cash());
    }
    EXPECT_EQ(cash, (std::vector<int>{250, 550, 850, 1200, 1600, 2000, 2450, 2950, 3650, 1650}));
    EXPECT_EQ(purchases, (std::vector<std::string>{"Spear before level 10"}));
    EXPECT_TRUE(s.owns(kKnife) && s.owns(kSword) && s.owns(kSpear));
}

/// The shop's display and cards, a completion panel and the player's hand, each shown or not.
struct Screen {
    Screen() {
        rt->addService(std::make_unique<Interface>(*rt));
        SceneObject& hub = rt->createObject("Hub");
        shop = &rt->createObject("Shop", &hub);
        // A bare number here, while the reward line further down has words before it; the Shopper
        // must read both.
        text("Cash", *shop, "2900");
        SceneObject& items = rt->createObject("Items", shop);
        for (const auto& weapon : kWeaponsOnSale) {
            SceneObject& card = rt->createObject(std::string(weapon.card), &items);
            // Every card but the spear's counts as owned, which shows its Play button and hides
            // its Buy button and price.
            const bool owned = weapon.card != "Spear";
            button("Buy", card).object().setActive(!owned);
            button("Play", card).object().setActive(owned);
            // The tag is 100 above the known price, so a Shopper that reads it can be told from
            // one that uses its table: 3100 for the spear and not 3000.
            text("Price", card, std::to_string(weapon.price + 100)).object().setActive(!owned);
        }
        SceneObject& manager = rt->createObject("GameManager");
        complete = &rt->createObject("Complete", &manager);
        text("Title", *complete, "Level complete");
        text("Cash", *complete, "Cash Earned 300");
        complete->setActive(false);
        // The hand is built as a chain of parents, PlayerHolder, Player, Weapons, with the spear
        // at its end and switched off until a test needs it.
        SceneObject& player = rt->createObject("Player", &rt->createObject("PlayerHolder"));
        spear = &rt->createObject("Spear", &rt->createObject("Weapons", &player));
        spear->setActive(false);
        frame();
    }
    Text& text(const std::string& name, SceneObject& parent, const std::string& value) {
        Text& t = rt->createObject(name, &parent).addComponent<Text>();
        t.setRect({0, 0, 100, 30});
        t.setText(value);
        return t;
    }
    Button& button(const std::string& name, SceneObject& parent) {
        Button& b = rt->createObject(name, &parent).addComponent<Button>();
        b.setRect({0, 40, 100, 30});
        return b;
    }
    void frame() { rt->frame(kFrame); }

    std::unique_ptr<Runtime> rt = makeRuntime();
    SceneObject* shop = nullptr;
    SceneObject* complete = nullptr;
    SceneObject* spear = nullptr;
};

TEST(Shopper, ReadsTheShopTheHandAndEachRewardLineOnce) {
    Screen screen;
    const PlayerView view(*screen.rt);
    Shopper s;
    // With the purse unknown, the 2900 below can have come from nowhere but the display.
    s.forgetCash();
    s.look(view);
    EXPECT_EQ(s.cash(), 2900) << "the shop's display";
    EXPECT_TRUE(s.owns(kSword)) << "its Play button shows";
    EXPECT_FALSE(s.owns(kSpear)) << "its Buy button shows";
    EXPECT_EQ(s.price(kSpear), 3100) << "its price tag";
    // The 2900 fall short of the 3100 on the tag.
    EXPECT_EQ(s.toBuy(), std::nullopt);

    // The shop's display goes away before the reward appears, so the purse now has to be carried
    // on from memory.
    screen.shop->setActive(false);
    screen.complete->setActive(true);
    screen.frame();
    // Looks again and again at the same panel, as happens while it stays up: 2900 and 300 make
    // 3200, where counting each look would give 3800.
    for (int i = 0; i < 3; ++i) {
        s.look(view);
    }
    EXPECT_EQ(s.cash(), 3200) << "the reward counted once while the panel shows";
    EXPECT_EQ(s.toBuy(), kSpear);
    screen.complete->setActive(false);
    screen.frame();
    // This look at the screen without the panel is needed: it is how the Shopper learns that the
    // line went away and that the next one is new.
    s.look(view);
    screen.complete->setActive(true);
    screen.frame();
    s.look(view);
    EXPECT_EQ(s.cash(), 3500) << "a panel shown again is another level's";

    s.bought(kSpear);
    // The price paid is the one on the tag: 3500 less 3100.
    EXPECT_EQ(s.cash(), 400);
    // A second Shopper that never saw the shop, which is still closed, so the spear in the hand is
    // all it has to go by.
    Shopper fresh;
    screen.complete->setActive(false);
    screen.spear->setActive(true);
    screen.frame();
    fresh.look(view);
    EXPECT_TRUE(fresh.owns(kSpear)) << "seen in the hand";
}

/// The bot's menus on the real hub, from its main menu, as the bot's think() drives them.
struct RealHub {
    // The stored values and statics must be in place before the scene loads. The keys say
    // "Locked", yet a 1 under them stands for a weapon that is owned.
    RealHub(int cash, bool sword, bool spear) {
        rt->store().setInt("playerCash", cash);
        rt->store().setInt("secondLocked", sword ? 1 : 0);
        rt->store().setInt("thirdLocked", spear ? 1 : 0);
        GameManager::Scene = 0;
        // Any value but 0 would do: the test expects 0 after the walk, and this start shows that
        // the level button really set it. Being static, it would otherwise carry over from the
        // case before.
        PlayerPositionManager::currentLevel = 5;
        input = &static_cast<autoplay::BotInput&>(
            rt->service<TouchControls>().addSource(std::make_unique<autoplay::BotInput>(kFrame)));
        rt->scenes().load("AllScenes");
        rt->frame(0);
        walker.playsSavedGame();
    }
    /// Plays until the loading screen shows (a level was chosen); false if it never does.
    bool toLevelOne() {
        const PlayerView view(*rt);
        int cooldown = 0;
        // An upper bound, so a walker that gets stuck fails the test instead of hanging it.
        for (int frame = 0; frame < 3000; ++frame) {
            if (!view.widgetsAt("Hub/Loading/Title").empty()) {
                return true;
            }
            // The countdown runs only in frames where the input is idle, as the check for busy
            // comes first. After a step the next try comes on the twelfth idle frame; a walk that
            // found nothing to do is tried again in the next one.
            if (!input->busy() && --cooldown <= 0 &&
                walker.walk(view, *input, 1) != autoplay::MenuStep::None) {
                cooldown = 12;
            }
            // The pointer is handed over before the frame runs, so the interface and the input
            // source see the same tap in the same frame.
            relay.forward(input->held());
            rt->frame(kFrame);
        }
        return false;
    }
    std::unique_ptr<Runtime> rt = createGameRuntime(quietOptions());
    // Built from the runtime above, so it has to stay declared after it: members are initialised
    // in that order.
    PointerRelay relay{*rt};
    autoplay::BotInput* input = nullptr;
    autoplay::MenuWalker walker;
};

TEST(MenuWalker, ASavedGameReadsItsCashInTheShopBuysOneWeaponAndGoesOnToTheLevel) {
    struct Case {
        const char* what;
        int cash;
        bool sword, spear;
        int cashAfter;
        int swordAfter, spearAfter;
    };
    // In the second case 4600 less 1500 leaves 3100, enough for the spear too, yet it must stay
    // unbought, as one visit buys one weapon.
    const Case cases[] = {
        {"the spear, the sword owned", 3200, true, false, 200, 1, 1},
        {"the cheaper sword first, one a visit", 4600, false, false, 3100, 1, 0},
        {"short of either", 1000, false, false, 1000, 0, 0},
        {"every weapon owned: never the mask", 9000, true, true, 9000, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new hub for each case, so purchases and menu state don't run into the next one.
        RealHub hub(c.cash, c.sword, c.spear);
        ASSERT_TRUE(hub.toLevelOne());
        EXPECT_EQ(PlayerPositionManager::currentLevel, 0) << "level one's button";
        EXPECT_EQ(hub.rt->store().getInt("playerCash"), c.cashAfter);
        // The Shopper keeps its own count, apart from the game's store; the two must still match
        // after a purchase.
        EXPECT_EQ(hub.walker.shopper().cash(), c.cashAfter) << "the purse agrees";
        EXPECT_EQ(hub.rt->store().getInt("secondLocked"), c.swordAfter);
        EXPECT_EQ(hub.rt->store().getInt("thirdLocked"), c.spearAfter);
        // Stays 0 in all four cases, even with 9000 in the purse and nothing else left to buy.
        EXPECT_EQ(hub.rt->store().getInt("forthLocked"), 0);
    }
}

} // namespace
} // namespace canopy::test

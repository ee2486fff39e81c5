#include "app/autoplay/MenuWalker.hpp"

#include "app/autoplay/Gestures.hpp"
#include "app/autoplay/ScreenReading.hpp"

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace canopy::autoplay {

namespace {

constexpr std::string_view kCompletePanel = "GameManager/Complete/Title";
constexpr std::string_view kCompleteNext = "GameManager/Complete/Next";
constexpr std::string_view kCompleteMenu = "GameManager/Complete/Menu";
constexpr std::string_view kObjectiveStart = "GameManager/Objective/Start";
constexpr std::string_view kTitlePlay = "Menu/Play";
constexpr std::string_view kHubPlay = "Hub/MainMenu/Play";
constexpr std::string_view kHubShop = "Hub/MainMenu/Shop";
constexpr std::string_view kShopPanel = "Hub/Shop/Title";
constexpr std::string_view kShopItems = "Hub/Shop/Items/";
constexpr std::string_view kShopBack = "Hub/Shop/Back";
constexpr std::string_view kOutOfCashBack = "Hub/Shop/OutOfCash/Back";
constexpr std::string_view kRow = "Hub/LevelSelection/Row";

std::string cardOf(std::size_t weapon) {
    return std::string(kShopItems) + std::string(kWeaponsOnSale.at(weapon).card);
}

} // namespace

MenuStep MenuWalker::walk(const PlayerView& view, BotInput& input, int& level) {
    if (leaving_ && !shown(view, kCompletePanel)) {
        leaving_ = false;
        ++level;
    }
    // A full-screen advertisement takes every press until it is closed.
    if (const auto close = view.advertClose()) {
        tapWidget(input, *close);
        return MenuStep::Tapped;
    }
    shopper_.look(view);
    if (shown(view, kCompletePanel)) {
        return leaveCompletion(view, input);
    }
    if (const auto start = buttonAt(view, kObjectiveStart)) {
        tapWidget(input, *start);
        return MenuStep::LevelStarted;
    }
    if (const auto play = buttonAt(view, kTitlePlay)) {
        tapWidget(input, *play);
        return MenuStep::Tapped;
    }
    if (const MenuStep hub = hubMenu(view, input); hub != MenuStep::None) {
        return hub;
    }
    if (shown(view, kShopPanel)) {
        return shop(view, input);
    }
    if (shown(view, kRow)) {
        return levelRow(view, input, level);
    }
    // A conversation's Next is the bot's own to tap (see Bot::menus): it listens to the end.
    return MenuStep::None;
}

MenuStep MenuWalker::leaveCompletion(const PlayerView& view, BotInput& input) {
    const auto next = buttonAt(view, kCompleteNext);
    if (!next) {
        return MenuStep::None;
    }
    // The reward is in the purse already: by Menu to the shop when it buys a weapon now.
    if (shopper_.toBuy()) {
        if (const auto menu = buttonAt(view, kCompleteMenu)) {
            tapWidget(input, *menu);
            toShop_ = true;
            leaving_ = true;
            return MenuStep::Leaving;
        }
    }
    tapWidget(input, *next);
    leaving_ = true;
    return MenuStep::Leaving;
}

MenuStep MenuWalker::hubMenu(const PlayerView& view, BotInput& input) {
    const auto play = buttonAt(view, kHubPlay);
    if (!play) {
        return MenuStep::None;
    }
    if (toShop_ || !shopper_.cash()) {
        if (const auto shop = buttonAt(view, kHubShop)) {
            tapWidget(input, *shop);
            toShop_ = true;
            return MenuStep::Tapped;
        }
    }
    tapWidget(input, *play);
    return MenuStep::Tapped;
}

MenuStep MenuWalker::shop(const PlayerView& view, BotInput& input) {
    // Short of the price after all (the purse was wrong): back to the shop, whose display
    // has set the purse right.
    if (const auto back = buttonAt(view, kOutOfCashBack)) {
        tapWidget(input, *back);
        return MenuStep::Tapped;
    }
    // One weapon a visit, the cheapest the cash covers.
    if (const auto weapon = shopper_.toBuy(); weapon && toShop_) {
        if (const auto buy = buttonAt(view, cardOf(*weapon) + "/Buy")) {
            tapWidget(input, *buy);
            shopper_.bought(*weapon);
            toShop_ = false;
            return MenuStep::Tapped;
        }
    }
    toShop_ = false;
    // An owned item's Play leads on to the level selection; without one, Back to the hub's
    // menu, whose Play does.
    for (std::size_t i = kWeaponsOnSale.size(); i-- > 0;) {
        if (const auto play = buttonAt(view, cardOf(i) + "/Play")) {
            tapWidget(input, *play);
            return MenuStep::Tapped;
        }
    }
    if (const auto back = buttonAt(view, kShopBack)) {
        tapWidget(input, *back);
        return MenuStep::Tapped;
    }
    return MenuStep::None;
}

MenuStep MenuWalker::levelRow(const PlayerView& view, BotInput& input, int level) {
    const std::string path = std::string(kRow) + "/Level" + std::to_string(level);
    std::string label;
    for (const SeenWidget& w : view.widgetsAt(path + "/Label")) {
        label = w.text;
    }
    if (label.empty()) {
        label = "Level " + std::to_string(level);
    }
    // The row may open anywhere: drag towards the start while later levels show.
    ScrollToward toward = ScrollToward::End;
    for (const SeenWidget& w : view.widgets()) {
        const std::string_view prefix = "Hub/LevelSelection/Row/Level";
        if (w.path.starts_with(prefix) && w.path.find('/', prefix.size()) == std::string::npos &&
            std::atoi(w.path.c_str() + prefix.size()) > level) {
            toward = ScrollToward::Start;
        }
    }
    if (bringIntoView(input, view, kRow, label, toward) == ScrollStep::InView) {
        if (const auto button = buttonAt(view, path)) {
            tapWidget(input, *button);
            return MenuStep::Tapped;
        }
    }
    return MenuStep::Tapped;
}

} // namespace canopy::autoplay

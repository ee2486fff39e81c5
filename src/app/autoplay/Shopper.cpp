/*
 * Keeps an estimate of cash, prices and owned weapons, and picks the next purchase from it. look()
 * corrects the estimate from whatever a frame shows, while earned() and bought() carry it forward
 * between displays; toBuy() reads only this state. The three arrays share one index, the order of
 * kWeaponsOnSale.
 */
#include "app/autoplay/Shopper.hpp"

#include "app/autoplay/ScreenReading.hpp"

#include <string>
#include <vector>

namespace canopy::autoplay {

namespace {

constexpr std::string_view kShopCash = "Hub/Shop/Cash";
constexpr std::string_view kHubCash = "Hub/CashPanel/Cash";
constexpr std::string_view kShopItems = "Hub/Shop/Items/";
constexpr std::string_view kInHand = "PlayerHolder/Player/Weapons/";
constexpr std::string_view kCompletePanel = "GameManager/Complete/Title";
constexpr std::string_view kRewardLine = "GameManager/Complete/Cash";
constexpr std::string_view kRewardPrefix = "Cash Earned ";

// The pointer leads into the vector passed in, so that vector must outlive it.
const SeenWidget* find(const std::vector<SeenWidget>& shown, std::string_view path,
                       SeenWidgetKind kind) {
    for (const SeenWidget& w : shown) {
        if (w.kind == kind && w.path == path) {
            return &w;
        }
    }
    return nullptr;
}

} // namespace

// Cash starts as a known 0, not as unknown, so rewards count from the first level. Index 0 is the
// knife.
Shopper::Shopper() : cash_(0) {
    owned_[0] = true;
    for (std::size_t i = 0; i < kWeaponsOnSale.size(); ++i) {
        prices_[i] = kWeaponsOnSale[i].price;
    }
}

void Shopper::earned(int reward) {
    if (cash_) {
        *cash_ += reward;
    }
}

// Ownership is recorded even while the cash is unknown. An index out of range throws before
// anything is marked as owned.
void Shopper::bought(std::size_t weapon) {
    if (cash_) {
        *cash_ -= prices_.at(weapon);
    }
    owned_.at(weapon) = true;
}

// With 1600 in cash and only the knife owned, the sword at 1500 is chosen and the spear at 3000 is
// passed over. Equal prices keep the earlier entry.
std::optional<std::size_t> Shopper::toBuy() const {
    std::optional<std::size_t> cheapest;
    if (!cash_) {
        return cheapest;
    }
    for (std::size_t i = 0; i < kWeaponsOnSale.size(); ++i) {
        if (!owned_[i] && prices_[i] <= *cash_ && (!cheapest || prices_[i] < prices_[*cheapest])) {
            cheapest = i;
        }
    }
    return cheapest;
}

void Shopper::look(const PlayerView& view) {
    // One snapshot serves all the lookups below, and the pointers from find() stay valid while it
    // lives.
    const std::vector<SeenWidget> shown = view.widgets();
    for (const std::string_view display : {kHubCash, kShopCash}) {
        if (const SeenWidget* w = find(shown, display, SeenWidgetKind::Text)) {
            if (const auto value = numberIn(w->text)) {
                cash_ = *value;
            }
        }
    }
    for (std::size_t i = 0; i < kWeaponsOnSale.size(); ++i) {
        const std::string card = std::string(kShopItems) + std::string(kWeaponsOnSale[i].card);
        if (const SeenWidget* tag = find(shown, card + "/Price", SeenWidgetKind::Text)) {
            if (const auto value = numberIn(tag->text)) {
                prices_[i] = *value;
            }
        }
        // The order of these checks sets their rank: Play overrules Buy, and a weapon seen in the
        // hand overrules both. With neither button on screen, the earlier knowledge stands.
        if (find(shown, card + "/Buy", SeenWidgetKind::Button)) {
            owned_[i] = false;
        }
        if (find(shown, card + "/Play", SeenWidgetKind::Button)) {
            owned_[i] = true;
        }
        // Held in the hand: a level handed it out (or it was bought in another run).
        if (!owned_[i] && view.object(std::string(kInHand) + std::string(kWeaponsOnSale[i].card))) {
            owned_[i] = true;
        }
    }
    // The panel leaving the screen re-arms the count, so the next panel's reward is added again.
    if (!find(shown, kCompletePanel, SeenWidgetKind::Text)) {
        rewardCounted_ = false;
        return;
    }
    if (rewardCounted_) {
        return;
    }
    rewardCounted_ = true;
    // Without the expected prefix the line is ignored, so other text on the panel cannot change
    // the cash.
    if (const SeenWidget* line = find(shown, kRewardLine, SeenWidgetKind::Text);
        line && std::string_view(line->text).starts_with(kRewardPrefix)) {
        earned(numberIn(std::string_view(line->text).substr(kRewardPrefix.size())).value_or(0));
    }
}

} // namespace canopy::autoplay

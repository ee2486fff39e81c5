#pragma once
// What the bot knows of its purse and its weapons, as a player keeps it in their head: the
// cash from the shop's display, plus each completion panel's reward line, minus what it buys;
// a weapon as owned once it has held it or the shop shows its Play button. It shops for the
// three hand weapons only (never the mask or a vehicle): the cheapest one not owned that the
// cash covers. Depends on PlayerView.

#include "app/PlayerView.hpp"

#include <array>
#include <optional>
#include <string_view>

namespace canopy::autoplay {

/// A hand weapon on sale: its card in the shop (`Hub/Shop/Items/<card>`), the object the
/// player's hand shows while holding it (`PlayerHolder/Player/Weapons/<card>`), and the price
/// the shop asks, as a player has read it off the price tag.
struct WeaponOnSale {
    std::string_view card;
    int price = 0;
};

inline constexpr std::array<WeaponOnSale, 3> kWeaponsOnSale = {{
    {.card = "Knife", .price = 500},
    {.card = "Sword", .price = 1500},
    {.card = "Spear", .price = 3000},
}};

class Shopper {
public:
    /// A new game: no cash, and the knife, which the game hands over once the hub has loaded.
    Shopper();

    /// A saved game: the cash is not known until the shop's display shows it.
    void forgetCash() { cash_.reset(); }
    std::optional<int> cash() const { return cash_; }
    bool owns(std::size_t weapon) const { return owned_.at(weapon); }
    int price(std::size_t weapon) const { return prices_.at(weapon); }

    void sawCash(int cash) { cash_ = cash; }
    /// A completion panel's reward line; nothing while the cash is not known.
    void earned(int reward);
    void sawOwned(std::size_t weapon, bool owned) { owned_.at(weapon) = owned; }
    void sawPrice(std::size_t weapon, int price) { prices_.at(weapon) = price; }
    /// Tapped the weapon's Buy: the price leaves the purse and the weapon is owned.
    void bought(std::size_t weapon);

    /// The cheapest weapon not owned that the cash covers (by its index in kWeaponsOnSale);
    /// empty when there is none or the cash is not known.
    std::optional<std::size_t> toBuy() const;

    /// Reads one frame: the shop's cash display, its price tags and Buy/Play buttons, the
    /// weapon in the player's hand, and a completion panel's reward line (once per panel).
    void look(const PlayerView& view);

private:
    std::optional<int> cash_;
    std::array<bool, kWeaponsOnSale.size()> owned_{};
    std::array<int, kWeaponsOnSale.size()> prices_{};
    bool rewardCounted_ = false; // The completion panel on screen has been counted.
};

} // namespace canopy::autoplay

#pragma once
// One card of a shop row: its buy, play and price buttons and its price. The item shop and
// the garage each hold a row of four and register every slot's fields under the names the
// scenes know (buyBTN1..4, playBTN1..4, priceBTN1..4 and a price of each).

#include "platform/core/Ref.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/SceneObject.hpp"

#include <array>
#include <cstddef>
#include <string>
#include <utility>

namespace canopy {

struct ShopSlot {
    Ref<SceneObject> buyButton{};
    Ref<SceneObject> playButton{};
    Ref<SceneObject> priceTag{};
    int price = 0;

    /// The buttons for the card's owned flag: 0 offers the purchase, 1 or more shows the
    /// play button, a negative flag leaves the card as it is.
    void showOwned(int ownedFlag) const {
        if (ownedFlag == 0) {
            buyButton->setActive(true);
            playButton->setActive(false); // The price tag stays as it is.
        } else if (ownedFlag > 0) {
            buyButton->setActive(false);
            priceTag->setActive(false);
            playButton->setActive(true);
        }
    }
};

inline constexpr std::size_t kShopSlots = 4;
using ShopRow = std::array<ShopSlot, kShopSlots>;
using SlotNames = std::array<const char*, kShopSlots>;

/// One value of each slot under its own name; `at(shop, i)` gives slot i's value.
template <class Shop, class At>
void describeEachSlot(TypeBuilder<Shop>& t, const SlotNames& names, At at) {
    for (std::size_t i = 0; i < kShopSlots; ++i) {
        t.fieldAt(names[i], [at, i](Shop& shop) -> decltype(auto) { return at(shop, i); });
    }
}

/// The row's buttons, all required: buyBTN1..4, then playBTN1..4, then priceBTN1..4.
template <class Shop> void describeSlotButtons(TypeBuilder<Shop>& t) {
    for (const auto& [prefix, member] :
         {std::pair{"buyBTN", &ShopSlot::buyButton}, std::pair{"playBTN", &ShopSlot::playButton},
          std::pair{"priceBTN", &ShopSlot::priceTag}}) {
        const auto button =
            member; // Clang before 16 (the browser build's) cannot capture a binding.
        for (std::size_t i = 0; i < kShopSlots; ++i) {
            t.requiredFieldAt(prefix + std::to_string(i + 1),
                              [i, member = button](Shop& shop) -> Ref<SceneObject>& {
                                  return shop.slots[i].*member;
                              });
        }
    }
}

} // namespace canopy

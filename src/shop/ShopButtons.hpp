#pragma once
// The buy/play/price buttons of one shop card, shown from the card's owned flag: 0 offers
// the purchase, 1 or more shows the play button, a negative flag leaves the card as it is.
// Shared by the item shop and the vehicle shop.

#include "platform/core/Ref.hpp"
#include "platform/scene/SceneObject.hpp"

namespace canopy {

struct ShopButtons {
    Ref<SceneObject> buy;
    Ref<SceneObject> play;
    Ref<SceneObject> price;

    void refresh(int ownedFlag) const {
        if (ownedFlag == 0) {
            buy->setActive(true);
            play->setActive(false); // The price tag stays as it is.
        } else if (ownedFlag > 0) {
            buy->setActive(false);
            price->setActive(false);
            play->setActive(true);
        }
    }

    /// The buttons of card 1 to 4 (anything else is the fourth) of a shop whose cards are
    /// the fields buyBTN1..4, playBTN1..4 and priceBTN1..4.
    template <class Shop> static ShopButtons ofCard(const Shop& shop, int card) {
        switch (card) {
        case 1:
            return {.buy = shop.buyBTN1, .play = shop.playBTN1, .price = shop.priceBTN1};
        case 2:
            return {.buy = shop.buyBTN2, .play = shop.playBTN2, .price = shop.priceBTN2};
        case 3:
            return {.buy = shop.buyBTN3, .play = shop.playBTN3, .price = shop.priceBTN3};
        default:
            return {.buy = shop.buyBTN4, .play = shop.playBTN4, .price = shop.priceBTN4};
        }
    }
};

} // namespace canopy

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
};

} // namespace canopy

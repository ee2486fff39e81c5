/*
 * Runs a garage screen whose four cards are separately named fields. Each purchase operation hands
 * its card's number, price and owned flag to one shared step, which on success redraws that card
 * through ShopButtons and rewrites the cash text. Four further operations redraw a card from its
 * flag alone.
 */
#include "shop/vehicleLockManager.hpp"

#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/ui/Text.hpp"
#include "session/GameManager.hpp"
#include "shop/ShopButtons.hpp"
#include "shop/ShopPurchase.hpp"

namespace canopy {

void vehicleLockManager::describe(TypeBuilder<vehicleLockManager>& t) {
    using V = vehicleLockManager;
    // No name strings are passed here, so the members' own spellings are what gets registered,
    // including plyerCash and the mix of thridTruckIsLocked with thirdTruckPrice.
    t.requiredFields<&V::plyerCash, &V::outOfCash, &V::truckHolder>()
        .fields<&V::firstTruckIsLocked, &V::secondTruckIsLocked, &V::thridTruckIsLocked,
                &V::forthTruckIsLocked, &V::firstTruckPrice, &V::secondTruckPrice,
                &V::thirdTruckPrice, &V::forthTruckPrice>()
        .requiredFields<&V::buyBTN1, &V::buyBTN2, &V::buyBTN3, &V::buyBTN4, &V::playBTN1,
                        &V::playBTN2, &V::playBTN3, &V::playBTN4, &V::priceBTN1, &V::priceBTN2,
                        &V::priceBTN3, &V::priceBTN4>()
        .operations<&V::unlockVehicleONE, &V::unlockVehicleTWO, &V::unlockVehicleThird,
                    &V::unlockVehicleForth, &V::ShowOutOfCash, &V::backToSelection,
                    &V::unlockFirstTruck, &V::unlockSecondTruck, &V::unlockThirdTruck,
                    &V::unlockForthTruck>();
}

void vehicleLockManager::onStart() {
    // The buttons stay as the scene placed them until a purchase.
    plyerCash->setText(std::to_string(GameManager::PLAYER_CASH));
}

void vehicleLockManager::buy(int vehicle, int price, int& flag) {
    if (!payForItem(runtime().store(), vehicle, price)) {
        ShowOutOfCash();
        return;
    }
    // The flag is a reference to one of the four owned members, so the value outlasts this call
    // and a later redraw of the card sees it.
    flag = 1;
    // With the flag at 1, refresh hides the buy button and the price and shows the play button.
    // ofCard reads the card's fields by name, so renaming a button member breaks this call.
    ShopButtons::ofCard(*this, vehicle).refresh(flag);
    plyerCash->setText(std::to_string(GameManager::PLAYER_CASH));
}

// Number, price and flag must all belong to the same card, since buy has no way to check that they
// match.
void vehicleLockManager::unlockVehicleONE() {
    buy(1, firstTruckPrice, firstTruckIsLocked);
}

void vehicleLockManager::unlockVehicleTWO() {
    buy(2, secondTruckPrice, secondTruckIsLocked);
}

void vehicleLockManager::unlockVehicleThird() {
    buy(3, thirdTruckPrice, thridTruckIsLocked);
}

void vehicleLockManager::unlockVehicleForth() {
    buy(4, forthTruckPrice, forthTruckIsLocked);
}

void vehicleLockManager::ShowOutOfCash() {
    truckHolder->setActive(false);
    outOfCash->setActive(true);
}

void vehicleLockManager::backToSelection() {
    truckHolder->setActive(true);
    outOfCash->setActive(false);
}

// Sells nothing: it only redraws card 1 from its flag. At 0 the buy button shows and the play
// button hides; at 1 it is the other way round and the price goes too.
void vehicleLockManager::unlockFirstTruck() {
    ShopButtons::ofCard(*this, 1).refresh(firstTruckIsLocked);
}

void vehicleLockManager::unlockSecondTruck() {
    ShopButtons::ofCard(*this, 2).refresh(secondTruckIsLocked);
}

void vehicleLockManager::unlockThirdTruck() {
    ShopButtons::ofCard(*this, 3).refresh(thridTruckIsLocked);
}

void vehicleLockManager::unlockForthTruck() {
    ShopButtons::ofCard(*this, 4).refresh(forthTruckIsLocked);
}

namespace {
const TypeRegistration<vehicleLockManager> registration("vehicleLockManager");
} // namespace

} // namespace canopy

#include "shop/vehicleLockManager.hpp"

#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/ui/Text.hpp"
#include "session/GameManager.hpp"
#include "session/SavedKeys.hpp"
#include "shop/ShopButtons.hpp"

namespace canopy {

void vehicleLockManager::describe(TypeBuilder<vehicleLockManager>& t) {
    using V = vehicleLockManager;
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

ShopButtons vehicleLockManager::buttons(int vehicle) const {
    switch (vehicle) {
    case 1:
        return {.buy = buyBTN1, .play = playBTN1, .price = priceBTN1};
    case 2:
        return {.buy = buyBTN2, .play = playBTN2, .price = priceBTN2};
    case 3:
        return {.buy = buyBTN3, .play = playBTN3, .price = priceBTN3};
    default:
        return {.buy = buyBTN4, .play = playBTN4, .price = priceBTN4};
    }
}

void vehicleLockManager::buy(int vehicle, int price, int& flag) {
    if (GameManager::PLAYER_CASH < price) {
        ShowOutOfCash();
        return;
    }
    // Cash and owned key in one frame: the frame's store commit keeps both or neither.
    SettingsStore& store = runtime().store();
    GameManager::PLAYER_CASH -= price;
    store.setInt(SavedKeys::kPlayerCash, GameManager::PLAYER_CASH);
    flag = 1;
    store.setInt(SavedKeys::kItemOwned[static_cast<std::size_t>(vehicle - 1)], 1);
    buttons(vehicle).refresh(flag);
    plyerCash->setText(std::to_string(GameManager::PLAYER_CASH));
}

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

void vehicleLockManager::unlockFirstTruck() {
    buttons(1).refresh(firstTruckIsLocked);
}

void vehicleLockManager::unlockSecondTruck() {
    buttons(2).refresh(secondTruckIsLocked);
}

void vehicleLockManager::unlockThirdTruck() {
    buttons(3).refresh(thridTruckIsLocked);
}

void vehicleLockManager::unlockForthTruck() {
    buttons(4).refresh(forthTruckIsLocked);
}

namespace {
const TypeRegistration<vehicleLockManager> registration("vehicleLockManager");
} // namespace

} // namespace canopy

/*
 * Runs the garage screen from an array of four slots, where slot i stands for stored item i + 1.
 * Opening the screen turns stored keys into owned flags and draws each card from its flag. A
 * purchase goes through payForItem, then updates the flag, the card and the cash text. The
 * registered operations are thin template instances that fix the slot number at compile time.
 */
#include "shop/VehicleLockManager.hpp"

#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/ui/Text.hpp"
#include "session/GameManager.hpp"
#include "shop/ShopPurchase.hpp"

namespace canopy {

void VehicleLockManager::describe(TypeBuilder<VehicleLockManager>& t) {
    using V = VehicleLockManager;
    t.requiredField("plyerCash", &V::cashText).requiredFields<&V::outOfCash, &V::truckHolder>();
    // The lambda returns a reference to the array element, so the registered name reaches the slot
    // itself and not a copy. The spellings differ between the two lists (thridTruckIsLocked here,
    // thirdTruckPrice below) and must stay as the scenes know them.
    describeEachSlot(
        t,
        {"firstTruckIsLocked", "secondTruckIsLocked", "thridTruckIsLocked", "forthTruckIsLocked"},
        [](V& garage, std::size_t i) -> int& { return garage.owned[i]; });
    describeEachSlot(t,
                     {"firstTruckPrice", "secondTruckPrice", "thirdTruckPrice", "forthTruckPrice"},
                     [](V& garage, std::size_t i) -> int& { return garage.slots[i].price; });
    describeSlotButtons(t);
    t.operation("unlockVehicleONE", &V::buyVehicle<0>)
        .operation("unlockVehicleTWO", &V::buyVehicle<1>)
        .operation("unlockVehicleThird", &V::buyVehicle<2>)
        .operation("unlockVehicleForth", &V::buyVehicle<3>)
        .operations<&V::ShowOutOfCash, &V::backToSelection>()
        .operation("unlockFirstTruck", &V::showVehicle<0>)
        .operation("unlockSecondTruck", &V::showVehicle<1>)
        .operation("unlockThirdTruck", &V::showVehicle<2>)
        .operation("unlockForthTruck", &V::showVehicle<3>);
}

void VehicleLockManager::onStart() {
    // Like the item shop, the garage opens on the stored keys, so an owned vehicle never
    // offers its purchase again.
    for (std::size_t i = 0; i < kShopSlots; ++i) {
        // Slots count from 0 and items from 1, hence the + 1. A key that does not read 1 leaves
        // the flag at the value it already had.
        if (storedAsOwned(runtime().store(), static_cast<int>(i) + 1)) {
            owned[i] = 1;
        }
        slots[i].showOwned(owned[i]);
    }
    showCash();
}

void VehicleLockManager::showCash() {
    cashText->setText(std::to_string(GameManager::PLAYER_CASH));
}

// Only CashShort stops here. AlreadyOwned goes on like Made, so a card that still offered an owned
// vehicle corrects itself at no charge. Slot 1, for example, pays 10000 for item 2.
void VehicleLockManager::buy(std::size_t slot) {
    if (payForItem(runtime().store(), static_cast<int>(slot) + 1, slots[slot].price) ==
        Purchase::CashShort) {
        ShowOutOfCash();
        return;
    }
    owned[slot] = 1;
    slots[slot].showOwned(owned[slot]);
    // The text holds a string built at the time of the call, so it has to be written again after a
    // payment.
    showCash();
}

void VehicleLockManager::ShowOutOfCash() {
    truckHolder->setActive(false);
    outOfCash->setActive(true);
}

void VehicleLockManager::backToSelection() {
    truckHolder->setActive(true);
    outOfCash->setActive(false);
}

namespace {
const TypeRegistration<VehicleLockManager> registration("vehicleLockManager");
} // namespace

} // namespace canopy

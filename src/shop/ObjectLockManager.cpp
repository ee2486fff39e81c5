/*
 * Copies the stored owned flags into class-wide memory on creation, then draws the cards and the
 * cash text from memory at start and after a purchase that is not short of cash. Store and memory
 * are separate copies, so granting an item has to update both. Slots count from 0 and items from
 * 1, so the code converts between them at each crossing.
 */
#include "shop/ObjectLockManager.hpp"

#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/ui/Text.hpp"
#include "session/GameManager.hpp"
#include "session/SavedKeys.hpp"
#include "shop/ShopPurchase.hpp"

namespace canopy {

void ObjectLockManager::describe(TypeBuilder<ObjectLockManager>& t) {
    using O = ObjectLockManager;
    t.requiredField("plyerCash", &O::cashText)
        .requiredFields<&O::outOfCash>()
        .classField("ObjectOneIsLocked", &ownedFlags[0])
        .classField("ObjectTwoIsLocked", &ownedFlags[1])
        .classField("ObjectThreeIsLocked", &ownedFlags[2])
        .classField("ObjectFourIsLocked", &ownedFlags[3]);
    // List order ties each name to its slot: the third name reaches slots[2].price.
    describeEachSlot(t, {"ObjectOnePrice", "ObjectTwoPrice", "ObjectThirdPrice", "ObjectFourPrice"},
                     [](O& shop, std::size_t i) -> int& { return shop.slots[i].price; });
    describeSlotButtons(t);
    t.operation("BuyObjectOne", &O::buyItem<0>)
        .operation("BuyObjectTwo", &O::buyItem<1>)
        .operation("BuyObjectThree", &O::buyItem<2>)
        .operation("BuyObjectFour", &O::buyItem<3>)
        .operations<&O::ShowOutOfCash, &O::backToSelection>()
        .operation("unlockFirstObject", &O::showItem<0>)
        .operation("unlockSecondObject", &O::showItem<1>)
        .operation("unlockThirdObject", &O::showItem<2>)
        .operation("unlockFourthObject", &O::showItem<3>);
}

bool ObjectLockManager::owns(int item) {
    // The range test must come first, as it guards the array access: item 0 or 5 yields false
    // without touching the flags.
    return item >= 1 && item <= static_cast<int>(kShopSlots) &&
           ownedFlags[static_cast<std::size_t>(item - 1)] == 1;
}

void ObjectLockManager::giveItem(SettingsStore& store, int item) {
    // The item must be 1 to 4, because item - 1 indexes both arrays unchecked: the spear, 3, sets
    // element 2. Cards already on screen are not redrawn.
    store.setInt(SavedKeys::kItemOwned[static_cast<std::size_t>(item - 1)], 1);
    ownedFlags[static_cast<std::size_t>(item - 1)] = 1;
}

void ObjectLockManager::onCreate() {
    SettingsStore& store = runtime().store();
    // Written before the loop reads the flags, so item one loads as owned even from an empty
    // store.
    store.setInt(SavedKeys::kItemOwned[0], 1); // The knife comes with the game.
    for (std::size_t i = 0; i < kShopSlots; ++i) {
        ownedFlags[i] = store.getInt(SavedKeys::kItemOwned[i]);
    }
}

void ObjectLockManager::onStart() {
    refreshShop();
}

std::string ObjectLockManager::flagsLine() {
    return "1: " + std::to_string(ownedFlags[0]) + " 2:" + std::to_string(ownedFlags[1]) +
           " 3: " + std::to_string(ownedFlags[2]) + " 4: " + std::to_string(ownedFlags[3]);
}

void ObjectLockManager::refreshShop() {
    // The balance comes from memory, not from the store, so it is as current as the last loadCash,
    // earn or spend.
    cashText->setText(std::to_string(GameManager::PLAYER_CASH));
    for (std::size_t i = 0; i < kShopSlots; ++i) {
        slots[i].showOwned(ownedFlags[i]);
    }
    runtime().log().info(flagsLine());
}

void ObjectLockManager::buy(std::size_t slot) {
    // Payment takes the item number, so slot 2 pays for item 3 at slots[2].price. When cash is
    // short, the early return leaves flags and cards as they were.
    if (payForItem(runtime().store(), static_cast<int>(slot) + 1, slots[slot].price) ==
        Purchase::CashShort) {
        ShowOutOfCash();
        return;
    }
    // Bought now or owned already: either way the card shows it owned.
    ownedFlags[slot] = 1;
    refreshShop();
}

void ObjectLockManager::ShowOutOfCash() {
    outOfCash->setActive(true);
}

void ObjectLockManager::backToSelection() {
    outOfCash->setActive(false);
}

namespace {
const TypeRegistration<ObjectLockManager> registration("ObjectLockManager");
} // namespace

} // namespace canopy

#include "shop/ObjectLockManager.hpp"

#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/ui/Text.hpp"
#include "session/GameManager.hpp"
#include "session/SavedKeys.hpp"
#include "shop/ShopButtons.hpp"
#include "shop/ShopPurchase.hpp"

namespace canopy {

void ObjectLockManager::describe(TypeBuilder<ObjectLockManager>& t) {
    using O = ObjectLockManager;
    t.requiredFields<&O::plyerCash, &O::outOfCash>()
        .classFields<&O::ObjectOneIsLocked, &O::ObjectTwoIsLocked, &O::ObjectThreeIsLocked,
                     &O::ObjectFourIsLocked>()
        .fields<&O::ObjectOnePrice, &O::ObjectTwoPrice, &O::ObjectThirdPrice, &O::ObjectFourPrice>()
        .requiredFields<&O::buyBTN1, &O::buyBTN2, &O::buyBTN3, &O::buyBTN4, &O::playBTN1,
                        &O::playBTN2, &O::playBTN3, &O::playBTN4, &O::priceBTN1, &O::priceBTN2,
                        &O::priceBTN3, &O::priceBTN4>()
        .operations<&O::BuyObjectOne, &O::BuyObjectTwo, &O::BuyObjectThree, &O::BuyObjectFour,
                    &O::ShowOutOfCash, &O::backToSelection, &O::unlockFirstObject,
                    &O::unlockSecondObject, &O::unlockThirdObject, &O::unlockFourthObject>();
}

void ObjectLockManager::onCreate() {
    SettingsStore& store = runtime().store();
    store.setInt(SavedKeys::kItemOwned[0], 1); // The knife comes with the game.
    ObjectOneIsLocked = store.getInt(SavedKeys::kItemOwned[0]);
    ObjectTwoIsLocked = store.getInt(SavedKeys::kItemOwned[1]);
    ObjectThreeIsLocked = store.getInt(SavedKeys::kItemOwned[2]);
    ObjectFourIsLocked = store.getInt(SavedKeys::kItemOwned[3]);
}

void ObjectLockManager::onStart() {
    refreshShop();
}

std::string ObjectLockManager::flagsLine() {
    return "1: " + std::to_string(ObjectOneIsLocked) + " 2:" + std::to_string(ObjectTwoIsLocked) +
           " 3: " + std::to_string(ObjectThreeIsLocked) +
           " 4: " + std::to_string(ObjectFourIsLocked);
}

void ObjectLockManager::refreshShop() {
    plyerCash->setText(std::to_string(GameManager::PLAYER_CASH));
    unlockFirstObject();
    unlockSecondObject();
    unlockThirdObject();
    unlockFourthObject();
    runtime().log().info(flagsLine());
}

void ObjectLockManager::buy(int item, int price, int& flag) {
    if (!payForItem(runtime().store(), item, price)) {
        ShowOutOfCash();
        return;
    }
    flag = 1;
    refreshShop();
}

void ObjectLockManager::BuyObjectOne() {
    buy(1, ObjectOnePrice, ObjectOneIsLocked);
}

void ObjectLockManager::BuyObjectTwo() {
    buy(2, ObjectTwoPrice, ObjectTwoIsLocked);
}

void ObjectLockManager::BuyObjectThree() {
    buy(3, ObjectThirdPrice, ObjectThreeIsLocked);
}

void ObjectLockManager::BuyObjectFour() {
    buy(4, ObjectFourPrice, ObjectFourIsLocked);
}

void ObjectLockManager::ShowOutOfCash() {
    outOfCash->setActive(true);
}

void ObjectLockManager::backToSelection() {
    outOfCash->setActive(false);
}

void ObjectLockManager::unlockFirstObject() {
    ShopButtons::ofCard(*this, 1).refresh(ObjectOneIsLocked);
}

void ObjectLockManager::unlockSecondObject() {
    ShopButtons::ofCard(*this, 2).refresh(ObjectTwoIsLocked);
}

void ObjectLockManager::unlockThirdObject() {
    ShopButtons::ofCard(*this, 3).refresh(ObjectThreeIsLocked);
}

void ObjectLockManager::unlockFourthObject() {
    ShopButtons::ofCard(*this, 4).refresh(ObjectFourIsLocked);
}

namespace {
const TypeRegistration<ObjectLockManager> registration("ObjectLockManager");
} // namespace

} // namespace canopy

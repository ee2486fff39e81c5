#include "shop/ObjectLockManager.hpp"

#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/ui/Text.hpp"
#include "session/GameManager.hpp"
#include "session/SavedKeys.hpp"
#include "shop/ShopButtons.hpp"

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

ShopButtons ObjectLockManager::buttons(int item) const {
    switch (item) {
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

void ObjectLockManager::buy(int item, int price, int& flag) {
    if (GameManager::PLAYER_CASH < price) {
        ShowOutOfCash();
        return;
    }
    // Both writes land in this frame's one store transaction: all or nothing.
    SettingsStore& store = runtime().store();
    GameManager::PLAYER_CASH -= price;
    store.setInt(SavedKeys::kPlayerCash, GameManager::PLAYER_CASH);
    flag = 1;
    store.setInt(SavedKeys::kItemOwned[static_cast<std::size_t>(item - 1)], flag);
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
    buttons(1).refresh(ObjectOneIsLocked);
}

void ObjectLockManager::unlockSecondObject() {
    buttons(2).refresh(ObjectTwoIsLocked);
}

void ObjectLockManager::unlockThirdObject() {
    buttons(3).refresh(ObjectThreeIsLocked);
}

void ObjectLockManager::unlockFourthObject() {
    buttons(4).refresh(ObjectFourIsLocked);
}

namespace {
const TypeRegistration<ObjectLockManager> registration("ObjectLockManager");
} // namespace

} // namespace canopy

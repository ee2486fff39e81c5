#pragma once
// The shop's owned flags of the three hand weapons, as the weapon code reads them: exactly 1
// means owned (the shop's ObjectLockManager keeps them, loaded from the store).

#include "shop/ObjectLockManager.hpp"

namespace canopy::OwnedWeapons {

inline bool knife() {
    return ObjectLockManager::ObjectOneIsLocked == 1;
}
inline bool sword() {
    return ObjectLockManager::ObjectTwoIsLocked == 1;
}
inline bool spear() {
    return ObjectLockManager::ObjectThreeIsLocked == 1;
}
/// The pick-up has just stored the sword as owned.
inline void setSwordOwned() {
    ObjectLockManager::ObjectTwoIsLocked = 1;
}

} // namespace canopy::OwnedWeapons

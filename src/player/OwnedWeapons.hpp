#pragma once
// The shop's owned flags of the three hand weapons, as the weapon code reads them: exactly 1
// means owned. They belong to the shop's ObjectLockManager (ObjectOneIsLocked,
// ObjectTwoIsLocked, ObjectThreeIsLocked); until that class is merged beside the player they
// are kept here, and these few lines are all that switch over to it.

namespace canopy::OwnedWeapons {

inline int ObjectOneIsLocked = 0;   // The knife.
inline int ObjectTwoIsLocked = 0;   // The sword.
inline int ObjectThreeIsLocked = 0; // The spear.

inline bool knife() {
    return ObjectOneIsLocked == 1;
}
inline bool sword() {
    return ObjectTwoIsLocked == 1;
}
inline bool spear() {
    return ObjectThreeIsLocked == 1;
}
/// The pick-up has just stored the sword as owned.
inline void setSwordOwned() {
    ObjectTwoIsLocked = 1;
}

} // namespace canopy::OwnedWeapons

#pragma once
// The purchase the item shop and the garage both make: the player's cash pays for item 1 to
// 4 and its owned key is written. An item whose key already reads 1 is owned and is never
// charged again, whatever the buttons showed. Depends on the settings store and
// GameManager's cash.

#include "platform/store/SettingsStore.hpp"
#include "session/GameManager.hpp"
#include "session/SavedKeys.hpp"

#include <cstddef>

namespace canopy {

enum class Purchase {
    Made,         // Paid for and stored as owned.
    AlreadyOwned, // Its key read 1: nothing paid, nothing written.
    CashShort,    // Nothing paid, nothing written.
};

/// Whether item 1 to 4 is stored as owned: its key reads exactly 1.
inline bool storedAsOwned(const SettingsStore& store, int item) {
    return store.getInt(SavedKeys::kItemOwned[static_cast<std::size_t>(item - 1)]) == 1;
}

/// Pays `price` from the player's cash and marks item `item` (1 to 4) owned. Both writes
/// land in the frame's one store transaction, so its commit keeps both or neither.
inline Purchase payForItem(SettingsStore& store, int item, int price) {
    if (storedAsOwned(store, item)) {
        return Purchase::AlreadyOwned;
    }
    if (!GameManager::spend(store, price)) {
        return Purchase::CashShort;
    }
    store.setInt(SavedKeys::kItemOwned[static_cast<std::size_t>(item - 1)], 1);
    return Purchase::Made;
}

} // namespace canopy

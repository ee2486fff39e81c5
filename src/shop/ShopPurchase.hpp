#pragma once
// The purchase the item shop and the garage both make: the player's cash pays for item 1 to
// 4 and its owned key is written. Depends on the settings store and GameManager's cash.

#include "platform/store/SettingsStore.hpp"
#include "session/GameManager.hpp"
#include "session/SavedKeys.hpp"

#include <cstddef>

namespace canopy {

/// Pays `price` from the player's cash and marks item `item` (1 to 4) owned; false, with
/// nothing written, when the cash is short. Both writes land in the frame's one store
/// transaction, so its commit keeps both or neither.
inline bool payForItem(SettingsStore& store, int item, int price) {
    if (!GameManager::spend(store, price)) {
        return false;
    }
    store.setInt(SavedKeys::kItemOwned[static_cast<std::size_t>(item - 1)], 1);
    return true;
}

} // namespace canopy

#pragma once
// The item shop: loads the four owned flags from the store into class-wide fields (which the
// weapon code reads), sells the knife, the sword, the spear and the mask for cash, and shows
// each card's buy or play button. A purchase writes the cash and the owned key in the same
// frame, so the frame's store commit keeps both or neither. The flags change only here: a
// pick-up that hands an item out goes through giveItem.

#include "platform/core/Ref.hpp"
#include "platform/scene/Component.hpp"
#include "shop/ShopSlot.hpp"

#include <array>
#include <string>

namespace canopy {

class SettingsStore;
template <class T> class TypeBuilder;
class Text;

class ObjectLockManager : public Component {
public:
    static void describe(TypeBuilder<ObjectLockManager>& t);

    // The items by number (1 to 4), as their stored keys count them.
    static constexpr int kKnife = 1;
    static constexpr int kSword = 2;
    static constexpr int kSpear = 3;
    static constexpr int kMask = 4;

    /// Owned flags of items one to four (registered as ObjectOneIsLocked to
    /// ObjectFourIsLocked): 1 means owned, despite the names.
    static inline std::array<int, kShopSlots> ownedFlags{};
    /// Whether item 1 to 4 is owned: its flag is exactly 1.
    static bool owns(int item);
    /// Stores item 1 to 4 as owned and marks it so, as a purchase does but for free.
    static void giveItem(SettingsStore& store, int item);

    Ref<Text> cashText;
    Ref<SceneObject> outOfCash;
    ShopRow slots;

    /// The buy button of slot 0 to 3.
    template <std::size_t Slot> void buyItem() { buy(Slot); }
    /// The card of slot 0 to 3 shown for its owned flag.
    template <std::size_t Slot> void showItem() { slots[Slot].showOwned(ownedFlags[Slot]); }
    void ShowOutOfCash();
    void backToSelection();

    /// The refresh's log line: "1: 1 2:0 3: 0 4: 0" on a fresh install.
    static std::string flagsLine();

protected:
    void onCreate() override;
    void onStart() override;

private:
    void buy(std::size_t slot);
    void refreshShop();
};

} // namespace canopy

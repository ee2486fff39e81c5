#pragma once
// The garage (registered as "vehicleLockManager"): sells four vehicles at its own fixed
// prices. A purchase writes the owned key of the item with the same number, as the garage
// cards announce, and the garage opens on those keys: a vehicle whose key reads 1 shows as
// owned and is never charged again. (The keys are the items' too: no key tells a vehicle
// apart, so vehicle one shares the knife's, which every install holds.)

#include "platform/core/Ref.hpp"
#include "platform/scene/Component.hpp"
#include "shop/ShopSlot.hpp"

#include <array>

namespace canopy {

template <class T> class TypeBuilder;
class Text;

class VehicleLockManager : public Component {
public:
    static void describe(TypeBuilder<VehicleLockManager>& t);

    Ref<Text> cashText;
    Ref<SceneObject> outOfCash;
    Ref<SceneObject> truckHolder;
    /// Owned flags of the four vehicles: 1 means owned.
    std::array<int, kShopSlots> owned{};
    ShopRow slots = {{{.price = 5000}, {.price = 10000}, {.price = 15000}, {.price = 25000}}};

    /// The buy button of slot 0 to 3.
    template <std::size_t Slot> void buyVehicle() { buy(Slot); }
    /// The card of slot 0 to 3 shown for its owned flag.
    template <std::size_t Slot> void showVehicle() { slots[Slot].showOwned(owned[Slot]); }
    void ShowOutOfCash();
    void backToSelection();

protected:
    void onStart() override;

private:
    void buy(std::size_t slot);
    void showCash();
};

} // namespace canopy

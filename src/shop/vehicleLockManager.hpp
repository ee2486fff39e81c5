#pragma once
// The garage: sells four vehicles at its own fixed prices. Its owned flags live only as
// long as the component (no stored key tells a vehicle apart), but a purchase writes the
// owned key of the item with the same number, as the garage cards announce.

#include "platform/core/Ref.hpp"
#include "platform/scene/Component.hpp"

namespace canopy {

template <class T> class TypeBuilder;
class Text;

class vehicleLockManager : public Component {
public:
    static void describe(TypeBuilder<vehicleLockManager>& t);

    Ref<Text> plyerCash;
    Ref<SceneObject> outOfCash;
    Ref<SceneObject> truckHolder;
    int firstTruckIsLocked = 0;
    int secondTruckIsLocked = 0;
    int thridTruckIsLocked = 0;
    int forthTruckIsLocked = 0;
    int firstTruckPrice = 5000;
    int secondTruckPrice = 10000;
    int thirdTruckPrice = 15000;
    int forthTruckPrice = 25000;
    Ref<SceneObject> buyBTN1, buyBTN2, buyBTN3, buyBTN4;
    Ref<SceneObject> playBTN1, playBTN2, playBTN3, playBTN4;
    Ref<SceneObject> priceBTN1, priceBTN2, priceBTN3, priceBTN4;

    void unlockVehicleONE();
    void unlockVehicleTWO();
    void unlockVehicleThird();
    void unlockVehicleForth();
    void ShowOutOfCash();
    void backToSelection();
    void unlockFirstTruck();
    void unlockSecondTruck();
    void unlockThirdTruck();
    void unlockForthTruck();

protected:
    void onStart() override;

private:
    void buy(int vehicle, int price, int& flag);
};

} // namespace canopy

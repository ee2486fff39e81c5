#pragma once
// The item shop: loads the four owned flags from the store into class-wide fields (which the
// weapon code reads), sells the knife, the sword, the spear and the mask for cash, and shows
// each card's buy or play button. A purchase writes the cash and the owned key in the same
// frame, so the frame's store commit keeps both or neither.

#include "platform/core/Ref.hpp"
#include "platform/scene/Component.hpp"

namespace canopy {

template <class T> class TypeBuilder;
class Text;

class ObjectLockManager : public Component {
public:
    static void describe(TypeBuilder<ObjectLockManager>& t);

    // Owned flags of items one to four: 1 means owned, despite the names.
    static inline int ObjectOneIsLocked = 0;
    static inline int ObjectTwoIsLocked = 0;
    static inline int ObjectThreeIsLocked = 0;
    static inline int ObjectFourIsLocked = 0;

    Ref<Text> plyerCash;
    Ref<SceneObject> outOfCash;
    int ObjectOnePrice = 0;
    int ObjectTwoPrice = 0;
    int ObjectThirdPrice = 0;
    int ObjectFourPrice = 0;
    Ref<SceneObject> buyBTN1, buyBTN2, buyBTN3, buyBTN4;
    Ref<SceneObject> playBTN1, playBTN2, playBTN3, playBTN4;
    Ref<SceneObject> priceBTN1, priceBTN2, priceBTN3, priceBTN4;

    void BuyObjectOne();
    void BuyObjectTwo();
    void BuyObjectThree();
    void BuyObjectFour();
    void ShowOutOfCash();
    void backToSelection();
    void unlockFirstObject();
    void unlockSecondObject();
    void unlockThirdObject();
    void unlockFourthObject();

    /// The refresh's log line: "1: 1 2:0 3: 0 4: 0" on a fresh install.
    static std::string flagsLine();

protected:
    void onCreate() override;
    void onStart() override;

private:
    void buy(int item, int price, int& flag);
    void refreshShop();
};

} // namespace canopy

#pragma once
// Puts the player's owned hand weapons into the character's hand: at level start (empty
// handed in levels one, three, six and seven, otherwise the first owned of knife, sword,
// spear), from the mission zones' pick-ups and from the on-screen weapon button's cycle.
// A weapon counts as owned when the shop's flag for it is exactly 1.

#include "missions/WeaponReceiver.hpp"
#include "platform/core/Ref.hpp"
#include "platform/scene/Component.hpp"

namespace canopy {

class TamarindController;

class WeaponManager : public Component, public WeaponReceiver {
public:
    static void describe(TypeBuilder<WeaponManager>& t);

    static constexpr int kKnife = 11;
    static constexpr int kSword = 9;
    static constexpr int kSpear = 19;

    /// The most recently created manager.
    static inline Ref<WeaponManager> instance;

    Ref<TamarindController> tamarindController;
    int press = 0;

    void KnifeUnlocked() override;
    void SwordUnlocked() override;
    void SpearUnlocked();
    void Unweapon();
    void MiddlePressed();
    void switchingWeapon(int /*weaponNumber*/) {}

protected:
    void onCreate() override;
    void onStart() override;

private:
    /// The controller, or false after one error line when it is gone.
    bool hasController();
    void handTo(int weaponNumber);

    bool reported_ = false;
};

} // namespace canopy

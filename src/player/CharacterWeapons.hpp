#pragma once
// The player's character's weapons: twenty weapon objects by number, what each hand holds,
// the stance the numbers give, the animator's weapon bookkeeping and the choreography of a
// change (put the old weapon away, draw the new one, and show or hide the objects when the
// sheath or draw animation raises WeaponSwitch). One change runs at a time: one asked for
// meanwhile waits, and of those only the last is made. Part of TamarindController; reads
// CharacterInput's cycling axes.
//
// Numbers: -1 put away (relaxed), 0 unarmed, 1 to 6 and 18, 20 two-handed, 7 to 17 and 19
// one-handed (7 the shield; each even left number 8 to 16 pairs with the right one above it).

#include "platform/core/Ref.hpp"
#include "platform/time/Routine.hpp"
#include "player/CharacterPart.hpp"

#include <cstdint>
#include <optional>

namespace canopy {

class SceneObject;
struct EnumInfo;

/// Weapon stance: selects the attack tables; derived from the weapon number.
enum class Weapon : std::int32_t {
    UNARMED = 0,
    TWOHANDSWORD = 1,
    TWOHANDSPEAR = 2,
    TWOHANDAXE = 3,
    TWOHANDBOW = 4,
    TWOHANDCROSSBOW = 5,
    STAFF = 6,
    ARMED = 7,
    RELAX = 8,
    RIFLE = 9,
    TWOHANDCLUB = 10,
    SHIELD = 11,
    ARMEDSHIELD = 12,
};

template <class E> const EnumInfo& enumInfo();
template <> const EnumInfo& enumInfo<Weapon>();

class CharacterWeapons : public CharacterPart {
public:
    using CharacterPart::CharacterPart;

    static constexpr int kFirstWeapon = 1;
    static constexpr int kLastWeapon = 20;

    Weapon weapon = Weapon::RELAX;
    bool isSwitchingFinished = true; // False while a cycling axis is held.
    int rightWeapon = 0;
    int leftWeapon = 0;
    bool weaponSwitch = false; // The animation's moment to show or hide the objects.
    bool instantWeaponSwitch = false;
    bool dualSwitch = false;
    Ref<SceneObject> twoHandSword;    // 1
    Ref<SceneObject> twoHandSpear;    // 2
    Ref<SceneObject> twoHandAxe;      // 3
    Ref<SceneObject> twoHandBow;      // 4
    Ref<SceneObject> twoHandCrossbow; // 5
    Ref<SceneObject> staff;           // 6
    Ref<SceneObject> shield;          // 7
    Ref<SceneObject> swordL;          // 8
    Ref<SceneObject> swordR;          // 9
    Ref<SceneObject> maceL;           // 10
    Ref<SceneObject> maceR;           // 11
    Ref<SceneObject> daggerL;         // 12
    Ref<SceneObject> daggerR;         // 13
    Ref<SceneObject> itemL;           // 14
    Ref<SceneObject> itemR;           // 15
    Ref<SceneObject> pistolL;         // 16
    Ref<SceneObject> pistolR;         // 17
    Ref<SceneObject> rifle;           // 18
    Ref<SceneObject> spear;           // 19
    Ref<SceneObject> twoHandClub;     // 20

    /// The weapon manager's changes; a dead character makes none.
    void weaponHandler(int num);
    void RelaxPlayer();
    void _SwitchWeapon(int weaponNumber);
    void SwitchWeaponTwoHand(int upDown);
    void SwitchWeaponLeftRight(int leftRight);
    void _UnSheathWeapon(int weaponNumber);
    void _SheathWeapon(int weaponNumber, int weaponTo);
    void _DualUnSheath(int weaponNumber);
    void _DualSheath(int weaponNumber, int weaponTo);
    void _InstantWeaponSwitch(int weaponNumber);
    void _WeaponVisibility(int weaponNumber, bool visible, bool dual);
    void _HideAllWeapons(bool timed);
    void DoWeaponSwitch(int weaponSwitch, int weaponVisibility, int weaponNumber, int leftRight,
                        bool sheath);
    void SetAnimator(int weapon, int weaponSwitch, int Lweapon, int Rweapon, int weaponSide);
    void SetWeaponState(int weaponNumber);
    void SetSheathLocation(int location);
    /// The animation event: now is the moment to show or hide the objects.
    void WeaponSwitch() { weaponSwitch = true; }

    static bool IsNoWeapon(int n) { return n < 1; }
    static bool IsLeftWeapon(int n) {
        return n == 7 || n == 8 || n == 10 || n == 12 || n == 14 || n == 16;
    }
    static bool IsRightWeapon(int n) {
        return n == 9 || n == 11 || n == 13 || n == 15 || n == 17 || n == 19;
    }
    static bool Is1HandedWeapon(int n) { return (n >= 7 && n <= 17) || n == 19; }
    static bool Is2HandedWeapon(int n) { return (n >= 1 && n <= 6) || n == 18 || n == 20; }

    /// Targets of weapon cycling: by the stance value, and by the hands' numbers.
    static constexpr int kNoCycle = -1000;
    static int cycleTwoHandTarget(int stance, int upDown);
    static int cycleLeftRightTarget(int left, int right, int leftRight);

    /// At creation: every object hidden, relaxed, the animator told no weapon is in hand.
    void start();
    /// The per-frame step's start of the change last asked for while another ran, once that
    /// one has ended.
    void startWaitingChange();
    /// The per-frame step's cycling by the switch axes.
    void cycle();
    /// What any action does first: a relaxed character becomes unarmed.
    void leaveRelax();
    /// Into water: the stance unarmed and both hands put away.
    void stowForWater();
    /// The weapon object of a weapon number; null for numbers without one.
    Ref<SceneObject>* weaponObject(int weaponNumber);

private:
    /// Alive for as long as one routine of a change runs: the routines of one change overlap
    /// from its start to its end (the wait before a draw outlasts the sheath before it).
    class ChangeStep {
    public:
        explicit ChangeStep(CharacterWeapons& weapons) : weapons_(weapons) {
            ++weapons_.changeSteps_;
        }
        ~ChangeStep() { --weapons_.changeSteps_; }
        ChangeStep(const ChangeStep&) = delete;
        ChangeStep& operator=(const ChangeStep&) = delete;

    private:
        CharacterWeapons& weapons_;
    };

    bool bothHandsHold() const { return !IsNoWeapon(leftWeapon) && !IsNoWeapon(rightWeapon); }
    void showWeapon(int weaponNumber, bool visible);
    /// "Weapon" as the animator reads it now.
    int currentWeaponParam() const;
    /// SetAnimator with the left (or right) hand recorded empty and the other left as it is.
    void emptyHand(bool left, int stance, int weaponSwitchTo, int side);
    /// A one-handed weapon's draw begun, and recorded in its hand once drawn.
    void drawOneHanded(int w, int cur);
    void recordOneHanded(int w);

    Routine runSwitchWeapon(int w);
    Routine runUnSheathWeapon(int w);
    Routine runSheathWeapon(int w, int to);
    Routine runDualUnSheath(int w);
    Routine runDualSheath(int w, int to);
    Routine runInstantWeaponSwitch(int w);
    Routine runWeaponVisibility(int w, bool visible, bool dual);
    Routine runHideAllWeapons(bool timed);

    /// Routines of changes running now; two chains at once would leave two weapons shown.
    int changeSteps_ = 0;
    std::optional<int> waitingChange_;
};

} // namespace canopy

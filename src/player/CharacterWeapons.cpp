/*
 * Turns a requested weapon number into a chain of timed routines that put the old weapon away and
 * draw the new one. _SwitchWeapon starts runSwitchWeapon, which picks the steps from the
 * animator's "Weapon" value and the two hand fields. A sheath or draw step then fires the
 * animation through DoWeaponSwitch, waits, and records the result through SetAnimator. The objects
 * are shown or hidden by a separate routine that waits for weaponSwitch. The animator's integers
 * and the fields weapon, leftWeapon and rightWeapon hold overlapping state, which SetAnimator
 * writes together.
 */
#include "player/CharacterWeapons.hpp"

#include "platform/animation/Animator.hpp"
#include "platform/registry/TypeInfo.hpp"
#include "platform/scene/SceneObject.hpp"
#include "player/TamarindController.hpp"

#include <array>

namespace canopy {

template <> const EnumInfo& enumInfo<Weapon>() {
    // Built at the first call and shared afterwards. The numbers are written out by hand, so a
    // change to the enumerators has to be repeated here.
    static const EnumInfo info{"Weapon",
                               {{"UNARMED", 0},
                                {"TWOHANDSWORD", 1},
                                {"TWOHANDSPEAR", 2},
                                {"TWOHANDAXE", 3},
                                {"TWOHANDBOW", 4},
                                {"TWOHANDCROSSBOW", 5},
                                {"STAFF", 6},
                                {"ARMED", 7},
                                {"RELAX", 8},
                                {"RIFLE", 9},
                                {"TWOHANDCLUB", 10},
                                {"SHIELD", 11},
                                {"ARMEDSHIELD", 12}}};
    return info;
}

// The objects.

Ref<SceneObject>* CharacterWeapons::weaponObject(int n) {
    // The index is the weapon number minus one, so the order must follow the numbers: 7 reads
    // index 6, the shield.
    const std::array<Ref<SceneObject>*, kLastWeapon> objects{
        &twoHandSword, &twoHandSpear, &twoHandAxe, &twoHandBow, &twoHandCrossbow,
        &staff,        &shield,       &swordL,     &swordR,     &maceL,
        &maceR,        &daggerL,      &daggerR,    &itemL,      &itemR,
        &pistolL,      &pistolR,      &rifle,      &spear,      &twoHandClub};
    // The range test comes before the indexing; -1, 0 and 21 give null.
    return n >= kFirstWeapon && n <= kLastWeapon ? objects[static_cast<std::size_t>(n - 1)]
                                                 : nullptr;
}

void CharacterWeapons::showWeapon(int n, bool visible) {
    // Two cases do nothing here: a number without a slot and a slot without an object. That lets
    // callers pass 0 or -1 when there is nothing to show.
    if (Ref<SceneObject>* slot = weaponObject(n); slot && *slot) {
        (*slot)->setActive(visible);
    }
}

int CharacterWeapons::currentWeaponParam() const {
    // This is on a different scale from the weapon field: a recorded one-handed weapon reads 7
    // here whatever its number, and relaxed is -1, where Weapon::RELAX is 8.
    return c_.animator->getInteger("Weapon");
}

// Stance and bookkeeping.

void CharacterWeapons::start() {
    _HideAllWeapons(false);
    weapon = Weapon::RELAX;
    c_.animator->setInteger("Weapon", -1);
    c_.animator->setInteger("WeaponSwitch", -1);
}

void CharacterWeapons::leaveRelax() {
    if (weapon == Weapon::RELAX) {
        weapon = Weapon::UNARMED;
        c_.animator->setInteger("Weapon", 0);
    }
}

void CharacterWeapons::stowForWater() {
    Animator& animator = *c_.animator;
    animator.setInteger("Weapon", 0);
    weapon = Weapon::UNARMED;
    // The last argument extends this to the other half of a pair: a left 8 takes 9 with it.
    _WeaponVisibility(leftWeapon, false, true);
    animator.setInteger("RightWeapon", 0);
    animator.setInteger("LeftWeapon", 0);
    animator.setInteger("LeftRight", 0);
}

void CharacterWeapons::SetWeaponState(int n) {
    // A number that matches no branch, such as the -2 that SetAnimator takes for "keep", leaves
    // the stance as it was.
    if (n == -1) {
        weapon = Weapon::RELAX;
    } else if (n == 0) {
        weapon = Weapon::UNARMED;
    } else if (n >= 1 && n <= 6) {
        weapon = static_cast<Weapon>(n);
    } else if (Is1HandedWeapon(n)) {
        const Animator& animator = *c_.animator;
        weapon = Weapon::ARMED;
        // The hands are read from the animator, so they must be recorded there before this call. A
        // left 7 with a right 0 gives SHIELD, with a right 9 ARMEDSHIELD.
        if (animator.getInteger("LeftWeapon") == 7) {
            weapon = animator.getInteger("RightWeapon") == 0 ? Weapon::SHIELD : Weapon::ARMEDSHIELD;
        }
    } else if (n == 18) {
        weapon = Weapon::RIFLE;
    } else if (n == 20) {
        weapon = Weapon::TWOHANDCLUB;
    }
}

void CharacterWeapons::SetAnimator(int weaponNumber, int weaponSwitchTo, int Lweapon, int Rweapon,
                                   int weaponSide) {
    Animator& animator = *c_.animator;
    // The "leave as it is" value differs by argument: -2 for the first two, where -1 already means
    // relaxed, and -1 for the hands and the side, where 0 is a value of its own. SetAnimator(7, 7,
    // -1, 9, 2) records 9 on the right and does not touch the left.
    if (weaponNumber != -2) {
        animator.setInteger("Weapon", weaponNumber);
    }
    if (weaponSwitchTo != -2) {
        animator.setInteger("WeaponSwitch", weaponSwitchTo);
    }
    if (Lweapon != -1) {
        leftWeapon = Lweapon;
        animator.setInteger("LeftWeapon", Lweapon);
        // The flag follows each write of the left hand, so emptying that hand also lowers the
        // shield.
        animator.setBool("Shield", Lweapon == 7);
    }
    if (Rweapon != -1) {
        rightWeapon = Rweapon;
        animator.setInteger("RightWeapon", Rweapon);
    }
    if (weaponSide != -1) {
        animator.setInteger("LeftRight", weaponSide);
    }
    // Comes last because a one-handed stance is worked out from the "LeftWeapon" and "RightWeapon"
    // values written above.
    SetWeaponState(weaponNumber);
}

void CharacterWeapons::DoWeaponSwitch(int weaponSwitchTo, int weaponVisibility, int weaponNumber,
                                      int leftRight, bool sheath) {
    Animator& animator = *c_.animator;
    animator.setInteger("Weapon", -2);
    if (weaponSwitchTo != -2) {
        animator.setInteger("WeaponSwitch", weaponSwitchTo);
    }
    animator.setInteger("Weapon", weaponNumber);
    if (leftRight != -1) {
        animator.setInteger("LeftRight", leftRight);
    }
    animator.setTrigger(sheath ? "WeaponSheathTrigger" : "WeaponUnsheathTrigger");
    // Starts a routine that acts when the animation raises weaponSwitch, so the objects do not
    // change yet. A weaponVisibility of 0 or -1 has no object and changes nothing.
    _WeaponVisibility(weaponVisibility, !sheath, dualSwitch);
}

void CharacterWeapons::SetSheathLocation(int location) {
    c_.animator->setInteger("SheathLocation", location);
}

// Entry points and cycling.

void CharacterWeapons::weaponHandler(int num) {
    if (!c_.health().isDead) {
        _SwitchWeapon(num);
    }
}

void CharacterWeapons::RelaxPlayer() {
    if (!c_.health().isDead) {
        _SwitchWeapon(-1);
    }
}

int CharacterWeapons::cycleTwoHandTarget(int stance, int upDown) {
    if (upDown == 1) {
        // STAFF, 6, wraps round to 1, and so do the stances above it: RIFLE, 9, gives 1 as well.
        // UNARMED, 0, gives 1 by the plain step.
        return stance >= 6 && stance <= 16 ? 1 : stance + 1;
    }
    if (upDown == 0) {
        const int target = stance - 1;
        // Stepping down from 1 gives 0, which wraps to 6; 3 gives 2.
        return target < 1 || stance == 19 || stance == 21 ? 6 : target;
    }
    // Both -1 and 0 are real weapon numbers, so "no change" needs a value well outside them.
    return kNoCycle;
}

int CharacterWeapons::cycleLeftRightTarget(int left, int right, int leftRight) {
    if (leftRight == 1) {
        // Steps of two stay on the right hand's odd numbers: 9 goes to 11, 15 to 17, and 17 or an
        // empty hand back to 9.
        return right == 0 || right > 16 ? 9 : right + 2;
    }
    if (leftRight == 0) {
        // The same for the left hand's even numbers: 14 goes to 16, and 16, an empty hand or the
        // shield to 8.
        return left == 0 || left == 7 || left > 15 ? 8 : left + 2;
    }
    return 0;
}

void CharacterWeapons::SwitchWeaponTwoHand(int upDown) {
    if (instantWeaponSwitch) {
        _HideAllWeapons(false);
    }
    // Cleared so that an axis held over many frames makes one change; cycle sets it again once
    // both axes are back at rest.
    isSwitchingFinished = false;
    const int target = cycleTwoHandTarget(static_cast<int>(weapon), upDown);
    if (target != kNoCycle) {
        _SwitchWeapon(target);
    }
}

void CharacterWeapons::SwitchWeaponLeftRight(int leftRight) {
    if (instantWeaponSwitch) {
        _HideAllWeapons(false);
    }
    isSwitchingFinished = false;
    _SwitchWeapon(cycleLeftRightTarget(leftWeapon, rightWeapon, leftRight));
}

void CharacterWeapons::cycle() {
    const CharacterInput& in = c_.input();
    // Evaluated afresh before each test: a change made by one axis clears isSwitchingFinished, so
    // up and left pressed together make just the two-handed change.
    const auto allowed = [this] {
        return c_.locks().canAction && !c_.combat().isBlocking && c_.movement().isGrounded &&
               isSwitchingFinished;
    };
    if (allowed() && in.switchUpDown < -0.1f) {
        SwitchWeaponTwoHand(0);
    }
    if (allowed() && in.switchUpDown > 0.1f) {
        SwitchWeaponTwoHand(1);
    }
    if (allowed() && in.switchLeftRight < -0.1f) {
        SwitchWeaponLeftRight(0);
    }
    if (allowed() && in.switchLeftRight > 0.1f) {
        SwitchWeaponLeftRight(1);
    }
    // Compares with exactly 0, not with the 0.1 threshold, so an axis resting at 0.05 neither
    // switches nor allows the next switch.
    if (in.switchUpDown == 0 && in.switchLeftRight == 0) {
        isSwitchingFinished = true;
    }
}

// The general change.

void CharacterWeapons::_SwitchWeapon(int weaponNumber) {
    // A count rather than a flag, because the routines of one change overlap and end at different
    // times.
    if (changeSteps_ > 0) {
        waitingChange_ = weaponNumber; // The last one asked for is the one made.
        return;
    }
    c_.startRoutine(runSwitchWeapon(weaponNumber));
}

void CharacterWeapons::startWaitingChange() {
    if (changeSteps_ == 0 && waitingChange_) {
        const int weaponNumber = *waitingChange_;
        // Cleared before the change starts, so the same request is not made again on a later
        // frame.
        waitingChange_.reset();
        _SwitchWeapon(weaponNumber);
    }
}

Routine CharacterWeapons::runSwitchWeapon(int w) {
    // Lives in the coroutine's frame, so the count covers the waits too and drops when the routine
    // ends by any path.
    const ChangeStep step(*this);
    if (instantWeaponSwitch) {
        _InstantWeaponSwitch(w);
        co_return;
    }
    // Read once: the branch follows what was in hand at the start, although the steps rewrite
    // "Weapon" during the waits.
    const int cur = currentWeaponParam();
    if (IsNoWeapon(cur)) {
        if (w == -1) {
            _SheathWeapon(0, -1);
        } else {
            _UnSheathWeapon(w);
        }
        co_await nextFrame();
    } else if (Is2HandedWeapon(cur)) {
        _SheathWeapon(leftWeapon, w);
        // Longer than the half second the sheath step waits before it records the hands, so the
        // draw starts from settled values.
        co_await waitSeconds(1.1);
        // For 0 and -1 the sheath is the whole change, since it has already been given w as its
        // target.
        if (w >= 1) {
            _UnSheathWeapon(w);
        }
    } else if (Is1HandedWeapon(cur)) {
        // Passes cur, the stance 7, and not a hand's number, because both hands are emptied
        // together.
        if (dualSwitch && bothHandsHold()) {
            _DualSheath(cur, w);
            co_await waitSeconds(1);
            _UnSheathWeapon(w);
        } else if (Is2HandedWeapon(w) || IsNoWeapon(w)) {
            // The hands are emptied one after the other, left first. With both full, the draw
            // begins after 2 * 1.05 = 2.1 seconds.
            if (!IsNoWeapon(leftWeapon)) {
                _SheathWeapon(leftWeapon, w);
                co_await waitSeconds(1.05);
            }
            if (!IsNoWeapon(rightWeapon)) {
                _SheathWeapon(rightWeapon, w);
                co_await waitSeconds(1.05);
            }
            if (w >= 1) {
                _UnSheathWeapon(w);
            }
        } else if (IsLeftWeapon(w)) {
            // A left-hand weapon concerns the left hand alone; what the right one holds stays
            // recorded.
            if (IsNoWeapon(leftWeapon)) {
                _UnSheathWeapon(w);
            } else {
                _SheathWeapon(leftWeapon, w);
                co_await waitSeconds(1.05);
                _UnSheathWeapon(w);
            }
        } else if (IsRightWeapon(w)) {
            // Both hands full with dualSwitch was handled above, so here the right hand is empty:
            // the left is put away, then a pair is drawn.
            if (!IsNoWeapon(leftWeapon) && dualSwitch) {
                _SheathWeapon(leftWeapon, w);
                co_await waitSeconds(1.05);
                _DualUnSheath(w);
            } else if (IsNoWeapon(rightWeapon)) {
                _UnSheathWeapon(w);
            } else {
                _SheathWeapon(rightWeapon, w);
                co_await waitSeconds(1.05);
                _UnSheathWeapon(w);
            }
        }
    }
}

// Drawing.

void CharacterWeapons::_UnSheathWeapon(int weaponNumber) {
    c_.startRoutine(runUnSheathWeapon(weaponNumber));
}

Routine CharacterWeapons::runUnSheathWeapon(int w) {
    const ChangeStep step(*this);
    // A standing character is locked and waits 0.3 seconds first; a moving one draws at once.
    if (!c_.movement().isMoving) {
        c_.locks().lockBoth(1);
        co_await waitSeconds(0.3);
    }
    // Drops an event left from an earlier animation, which would otherwise show the new weapon
    // before its own draw reaches that moment.
    weaponSwitch = false;
    if (dualSwitch) {
        _DualUnSheath(w);
        co_return;
    }
    if (w == 0) {
        DoWeaponSwitch(-1, -1, -1, 0, false);
        co_await waitSeconds(0.5);
        SetAnimator(0, -2, 0, 0, 0);
    } else if (Is2HandedWeapon(w)) {
        if (Is2HandedWeapon(currentWeaponParam())) {
            DoWeaponSwitch(currentWeaponParam(), w, w, -1, false);
            co_await waitSeconds(0.5);
            SetAnimator(w, -2, w, -1, -1);
        } else {
            DoWeaponSwitch(0, w, w, -1, false);
            co_await waitSeconds(0.5);
            // DoWeaponSwitch has set "Weapon" to w by now, so w is recorded as the left weapon.
            // Two-handed weapons are held under leftWeapon, which is where runSwitchWeapon finds
            // the number to put away.
            SetAnimator(w, -2, currentWeaponParam(), -1, -1);
        }
    } else {
        const int cur = currentWeaponParam();
        if (IsNoWeapon(cur)) {
            c_.animator->setInteger("WeaponSwitch", 7);
        }
        if (Is1HandedWeapon(w)) {
            drawOneHanded(w, cur);
            co_await waitSeconds(0.5);
            recordOneHanded(w);
        }
    }
    SetWeaponState(w);
    co_await nextFrame();
}

void CharacterWeapons::drawOneHanded(int w, int cur) {
    Animator& animator = *c_.animator;
    // "Weapon" keeps the old stance, cur, during the draw, while "WeaponSwitch" already says 7;
    // recordOneHanded sets "Weapon" to 7 after the wait. The side is 2 for the right hand and 1
    // for the left.
    if (IsRightWeapon(w)) {
        animator.setBool("Shield", false);
        DoWeaponSwitch(7, w, cur, 2, false);
    } else if (w == 7) {
        animator.setBool("Shield", true);
        DoWeaponSwitch(7, 7, cur, 1, false);
    } else {
        DoWeaponSwitch(7, w, cur, 1, false);
    }
}

void CharacterWeapons::recordOneHanded(int w) {
    if (IsRightWeapon(w)) {
        // drawOneHanded lowered the flag for the right-hand draw, and the -1 passed below leaves
        // it alone, so a shield still held has to raise it again here.
        if (leftWeapon == 7) {
            c_.animator->setBool("Shield", true);
        }
        SetAnimator(7, 7, -1, w, 2);
    } else {
        SetAnimator(7, 7, w, -1, 1);
    }
}

void CharacterWeapons::_DualUnSheath(int weaponNumber) {
    c_.startRoutine(runDualUnSheath(weaponNumber));
}

Routine CharacterWeapons::runDualUnSheath(int w) {
    const ChangeStep step(*this);
    const int cur = currentWeaponParam();
    if (w == 0) {
        DoWeaponSwitch(-1, -1, -1, -1, false);
        co_await waitSeconds(0.5);
        SetAnimator(0, -1, 0, 0, 0);
    } else if (Is1HandedWeapon(w) && (!IsNoWeapon(leftWeapon) || !IsNoWeapon(rightWeapon))) {
        DoWeaponSwitch(7, w, 7, 1, false);
        co_await waitSeconds(0.5);
        SetAnimator(7, -2, 0, 0, 1);
    } else if (w == 7) {
        c_.animator->setBool("Shield", true);
        DoWeaponSwitch(7, 7, cur, 1, false);
        co_await waitSeconds(0.5);
        SetAnimator(7, -2, 7, 0, 1);
        co_return; // The shield branch ends at once.
    } else if (Is1HandedWeapon(w)) {
        DoWeaponSwitch(7, w, cur, 3, false);
        // The pair's other number: 8 gives 9, and 13 gives 12.
        const int other = IsRightWeapon(w) ? w - 1 : w + 1;
        // Both hands are recorded before the wait, which is why the SetAnimator call after it
        // passes -1 for each.
        rightWeapon = IsRightWeapon(w) ? w : other;
        leftWeapon = IsRightWeapon(w) ? other : w;
        c_.animator->setInteger("RightWeapon", rightWeapon);
        c_.animator->setInteger("LeftWeapon", leftWeapon);
        co_await waitSeconds(0.5);
        SetAnimator(7, -2, -1, -1, 3);
    } else if (Is2HandedWeapon(w)) {
        DoWeaponSwitch(0, w, w, -1, false);
        co_await waitSeconds(0.5);
        SetAnimator(w, -1, w, 0, 0);
    }
    co_await nextFrame();
}

// Putting away.

void CharacterWeapons::_SheathWeapon(int weaponNumber, int weaponTo) {
    c_.startRoutine(runSheathWeapon(weaponNumber, weaponTo));
}

Routine CharacterWeapons::runSheathWeapon(int w, int to) {
    const ChangeStep step(*this);
    if (!c_.movement().isMoving) {
        c_.locks().lockBoth(1);
    }
    weaponSwitch = false;
    if (dualSwitch) {
        _DualSheath(w, to);
        co_return;
    }
    Animator& animator = *c_.animator;
    if (IsLeftWeapon(w) || IsRightWeapon(w)) {
        animator.setInteger("LeftRight", IsLeftWeapon(w) ? 1 : 2);
    }
    // Taken before DoWeaponSwitch overwrites "Weapon" and before the waits, so the branches judge
    // the state at the start.
    const int cur = currentWeaponParam();
    const bool bothHold = bothHandsHold();
    const bool handsEmpty = IsNoWeapon(leftWeapon) && IsNoWeapon(rightWeapon);
    const bool toWeapon = to >= 1;
    // First of two sheaths: with 8 and 9 held and 1 to come, 8 is emptied while "Weapon" stays 7.
    // The second call finds one hand full and takes the next branch, which clears the rest.
    if (toWeapon && Is2HandedWeapon(to) && cur == 7 && bothHold) {
        DoWeaponSwitch(7, w, 7, -1, true);
        if (IsLeftWeapon(w) || IsRightWeapon(w)) {
            emptyHand(IsLeftWeapon(w), 7, -2, -1);
        }
    } else if (toWeapon && Is2HandedWeapon(to)) {
        DoWeaponSwitch(0, w, cur, -1, true);
        co_await waitSeconds(0.5);
        if (cur == 7) {
            SetAnimator(0, -2, 0, 0, -1);
        } else {
            // Keeps the old number in "Weapon", so the draw that follows takes its two-handed to
            // two-handed branch and hands that number to "WeaponSwitch".
            SetAnimator(w, -2, w, 0, -1);
        }
    } else if (toWeapon && Is2HandedWeapon(cur)) {
        DoWeaponSwitch(0, w, cur, 0, true);
        co_await waitSeconds(0.5);
        SetAnimator(0, -2, 0, 0, 0);
    } else if (toWeapon && Is1HandedWeapon(cur)) {
        if (IsRightWeapon(w)) {
            animator.setBool("Shield", false);
        }
        DoWeaponSwitch(7, w, 7, -1, true);
        co_await waitSeconds(0.1);
        if (w == 7) {
            animator.setBool("Shield", false);
        }
        emptyHand(IsLeftWeapon(w), 7, 7, 0);
    } else if (!toWeapon && (handsEmpty || Is2HandedWeapon(w))) {
        DoWeaponSwitch(to, w, cur, handsEmpty ? 0 : -1, true);
        co_await waitSeconds(0.5);
        SetAnimator(to, -2, 0, 0, -1);
    } else if (!toWeapon && Is1HandedWeapon(w)) {
        // While the other hand is full the switch target stays 7. Putting away 8 and 9 to relax
        // passes 7 for the first and -1 for the second.
        DoWeaponSwitch(bothHold ? 7 : to, w, 7, -1, true);
        co_await waitSeconds(0.5);
        animator.setInteger(IsLeftWeapon(w) ? "LeftWeapon" : "RightWeapon", 0);
        emptyHand(IsLeftWeapon(w), to, -2, -1);
        animator.setBool("Shield", false);
    }
    // Sets the stance of the weapon to come, replacing the one SetAnimator derived from its own
    // argument.
    SetWeaponState(to);
    co_await nextFrame();
}

void CharacterWeapons::emptyHand(bool left, int stance, int weaponSwitchTo, int side) {
    // 0 empties a hand and -1 keeps it: emptyHand(true, 7, -2, -1) becomes SetAnimator(7, -2, 0,
    // -1, -1).
    SetAnimator(stance, weaponSwitchTo, left ? 0 : -1, left ? -1 : 0, side);
}

void CharacterWeapons::_DualSheath(int weaponNumber, int weaponTo) {
    c_.startRoutine(runDualSheath(weaponNumber, weaponTo));
}

Routine CharacterWeapons::runDualSheath(int w, int to) {
    const ChangeStep step(*this);
    const bool bothHold = bothHandsHold();
    if (w == 0 && to == -1) {
        DoWeaponSwitch(-1, -1, 0, -1, true);
        co_await waitSeconds(0.5);
        SetAnimator(-1, -1, 0, 0, 0);
    } else if (Is2HandedWeapon(w)) {
        DoWeaponSwitch(to == -1 ? -1 : 0, w, w, 1, true);
        co_await waitSeconds(0.5);
        SetAnimator(to, -1, 0, 0, 0);
    } else if (Is1HandedWeapon(w) && bothHold) {
        // Reduces the target to what the animator expects: 20 gives 0, 9 gives 7, while 0 and -1
        // pass through.
        const int switchTo = Is2HandedWeapon(to) ? 0 : (Is1HandedWeapon(to) ? 7 : to);
        DoWeaponSwitch(switchTo, w, 7, 3, true);
        co_await waitSeconds(0.5);
        // With the stance 7 as w, the visibility step reaches the shield object alone; hiding the
        // whole set covers whatever the two hands held.
        _HideAllWeapons(false);
        SetAnimator(switchTo, -2, 0, 0, 0);
    } else if (Is1HandedWeapon(w)) {
        DoWeaponSwitch(7, w, 7, 3, true);
        co_await waitSeconds(0.5);
        SetAnimator(to, -2, 0, 0, 0);
    }
    co_await nextFrame();
}

// Instant changes and the objects' visibility.

void CharacterWeapons::_InstantWeaponSwitch(int weaponNumber) {
    c_.startRoutine(runInstantWeaponSwitch(weaponNumber));
}

Routine CharacterWeapons::runInstantWeaponSwitch(int w) {
    const ChangeStep step(*this);
    c_.animator->setInteger("Weapon", -2);
    co_await endOfFrame();
    c_.animator->setTrigger("InstantSwitchTrigger");
    // One-handed weapons share the value 7, so 9 is written as 7, while 18 or -1 goes in
    // unchanged.
    c_.animator->setInteger("Weapon", Is1HandedWeapon(w) ? 7 : w);
    // Must come before the show below, or it would hide the new weapon again.
    _HideAllWeapons(false);
    _WeaponVisibility(w, true, false);
    SetWeaponState(w);
}

void CharacterWeapons::_WeaponVisibility(int weaponNumber, bool visible, bool dual) {
    c_.startRoutine(runWeaponVisibility(weaponNumber, visible, dual));
}

Routine CharacterWeapons::runWeaponVisibility(int w, bool visible, bool dual) {
    // Holds no ChangeStep, so waiting for an event that has not come does not keep the next change
    // from starting.
    if (!weaponSwitch && !instantWeaponSwitch) {
        co_await waitUntil([this] { return weaponSwitch || instantWeaponSwitch; });
    }
    // Uses up the event, so that a later change waits for its own.
    weaponSwitch = false;
    showWeapon(w, visible);
    // The pair is the even number and the odd one above it: 12 brings 13, and 13 brings 12. The
    // shield, 7, and the spear, 19, have no partner.
    if (dual && w >= 8 && w <= 17) {
        showWeapon(w % 2 == 0 ? w + 1 : w - 1, visible);
    }
    co_await nextFrame();
}

void CharacterWeapons::_HideAllWeapons(bool timed) {
    c_.startRoutine(runHideAllWeapons(timed));
}

Routine CharacterWeapons::runHideAllWeapons(bool timed) {
    // Waits for the same event as the visibility step but does not clear it. Untimed calls go
    // straight to the hiding.
    if (timed && !weaponSwitch && !instantWeaponSwitch) {
        co_await waitUntil([this] { return weaponSwitch || instantWeaponSwitch; });
    }
    for (int n = kFirstWeapon; n <= kLastWeapon; ++n) {
        showWeapon(n, false);
    }
    co_return;
}

} // namespace canopy

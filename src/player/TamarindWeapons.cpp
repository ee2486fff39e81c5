// Weapon numbers, their classifiers and stances, the animator's weapon bookkeeping and the
// choreography of a change: put the old weapon away, draw the new one, and show or hide the
// objects when the sheath or draw animation raises WeaponSwitch.

#include "platform/animation/Animator.hpp"
#include "platform/scene/Runtime.hpp"
#include "player/TamarindController.hpp"

#include <array>

namespace canopy {

namespace {
constexpr int kFirstWeapon = 1;
constexpr int kLastWeapon = 20;
} // namespace

// Classifiers.

bool TamarindController::IsNoWeapon(int n) {
    // Covers 0 for empty hands, -1 for relax and the -2 the animator holds briefly during a
    // change.
    return n < 1;
}

bool TamarindController::IsLeftWeapon(int n) {
    // Left-hand numbers are the shield, 7, and the even ones from 8 to 16; the right hand has the
    // odd ones from 9 to 17, and 19. The cycling and pairing below build on this parity.
    return n == 7 || n == 8 || n == 10 || n == 12 || n == 14 || n == 16;
}

bool TamarindController::IsRightWeapon(int n) {
    return n == 9 || n == 11 || n == 13 || n == 15 || n == 17 || n == 19;
}

bool TamarindController::Is1HandedWeapon(int n) {
    // 18 is left out because it is a two-handed weapon. The animator's shared value 7 for
    // one-handed arms also passes this test, which the routines below use.
    return (n >= 7 && n <= 17) || n == 19;
}

bool TamarindController::Is2HandedWeapon(int n) {
    return (n >= 1 && n <= 6) || n == 18 || n == 20;
}

// The array order is the numbering: number n sits at index n - 1, so 9 finds swordR. The result
// points at the member itself, and its Ref may still be empty, which showWeapon checks.
Ref<SceneObject>* TamarindController::weaponObject(int n) {
    const std::array<Ref<SceneObject>*, kLastWeapon> objects{
        &twoHandSword, &twoHandSpear, &twoHandAxe, &twoHandBow, &twoHandCrossbow,
        &staff,        &shield,       &swordL,     &swordR,     &maceL,
        &maceR,        &daggerL,      &daggerR,    &itemL,      &itemR,
        &pistolL,      &pistolR,      &rifle,      &spear,      &twoHandClub};
    return n >= kFirstWeapon && n <= kLastWeapon ? objects[static_cast<std::size_t>(n - 1)]
                                                 : nullptr;
}

void TamarindController::showWeapon(int n, bool visible) {
    if (Ref<SceneObject>* slot = weaponObject(n); slot && *slot) {
        (*slot)->setActive(visible);
    }
}

// Holds the weapon's own number for a two-handed weapon but 7 for one-handed ones; which weapon a
// hand holds is in leftWeapon and rightWeapon.
int TamarindController::currentWeaponParam() const {
    return animator->getInteger("Weapon");
}

// Stance and bookkeeping.

void TamarindController::SetWeaponState(int n) {
    if (n == -1) {
        weapon = Weapon::RELAX;
    } else if (n == 0) {
        weapon = Weapon::UNARMED;
    } else if (n >= 1 && n <= 6) {
        weapon = static_cast<Weapon>(n);
    } else if (Is1HandedWeapon(n)) {
        weapon = Weapon::ARMED;
        // The hands are read back from the animator, so they must be written before this call, as
        // SetAnimator does. A 7 on the left with an empty right hand gives SHIELD, with a weapon
        // there ARMEDSHIELD.
        if (animator->getInteger("LeftWeapon") == 7) {
            weapon =
                animator->getInteger("RightWeapon") == 0 ? Weapon::SHIELD : Weapon::ARMEDSHIELD;
        }
    } else if (n == 18) {
        weapon = Weapon::RIFLE;
    } else if (n == 20) {
        weapon = Weapon::TWOHANDCLUB;
    }
}

// Writes the outcome of a change. A -2 leaves the weapon or switch value alone and a -1 leaves a
// hand or the side alone, while 0 in a hand empties it. For example (7, 7, -1, 9, 2) puts 9 in the
// right hand and keeps the left.
void TamarindController::SetAnimator(int weaponNumber, int weaponSwitchTo, int Lweapon, int Rweapon,
                                     int weaponSide) {
    if (weaponNumber != -2) {
        animator->setInteger("Weapon", weaponNumber);
    }
    if (weaponSwitchTo != -2) {
        animator->setInteger("WeaponSwitch", weaponSwitchTo);
    }
    if (Lweapon != -1) {
        leftWeapon = Lweapon;
        animator->setInteger("LeftWeapon", Lweapon);
        animator->setBool("Shield", Lweapon == 7);
    }
    if (Rweapon != -1) {
        rightWeapon = Rweapon;
        animator->setInteger("RightWeapon", Rweapon);
    }
    if (weaponSide != -1) {
        animator->setInteger("LeftRight", weaponSide);
    }
    SetWeaponState(weaponNumber);
}

// Starts one sheath or draw animation. The integers are written before the trigger so that the
// transition it fires finds the new values.
void TamarindController::DoWeaponSwitch(int weaponSwitchTo, int weaponVisibility, int weaponNumber,
                                        int leftRight, bool sheath) {
    animator->setInteger("Weapon", -2);
    if (weaponSwitchTo != -2) {
        animator->setInteger("WeaponSwitch", weaponSwitchTo);
    }
    animator->setInteger("Weapon", weaponNumber);
    if (leftRight != -1) {
        animator->setInteger("LeftRight", leftRight);
    }
    animator->setTrigger(sheath ? "WeaponSheathTrigger" : "WeaponUnsheathTrigger");
    // The object changes later, when the animation raises WeaponSwitch: a draw shows it and a
    // sheath hides it. A visibility number without an object, such as -1, changes nothing on
    // screen.
    _WeaponVisibility(weaponVisibility, !sheath, dualSwitch);
}

void TamarindController::SetSheathLocation(int location) {
    animator->setInteger("SheathLocation", location);
}

// Entry points.

void TamarindController::weaponHandler(int num) {
    _SwitchWeapon(num);
}

void TamarindController::RelaxPlayer() {
    _SwitchWeapon(-1);
}

// Cycles through 1 to 6 by stance, which equals the weapon number in that range. Up takes 5 to 6
// and 6 to 1; down takes 3 to 2 and 1 to 6. A direction other than 0 or 1 gives kNoCycle, and the
// caller then starts no switch.
int TamarindController::cycleTwoHandTarget(int stance, int upDown) {
    if (upDown == 1) {
        return stance >= 6 && stance <= 16 ? 1 : stance + 1;
    }
    if (upDown == 0) {
        const int target = stance - 1;
        return target < 1 || stance == 19 || stance == 21 ? 6 : target;
    }
    return kNoCycle;
}

// Steps of two stay in the same hand. On the right, 0 gives 9, 9 gives 11 and 17 wraps to 9; on
// the left, 0 and the shield give 8, 14 gives 16 and 16 wraps to 8. Another direction gives 0,
// empty hands.
int TamarindController::cycleLeftRightTarget(int left, int right, int leftRight) {
    if (leftRight == 1) {
        return right == 0 || right > 16 ? 9 : right + 2;
    }
    if (leftRight == 0) {
        return left == 0 || left == 7 || left > 15 ? 8 : left + 2;
    }
    return 0;
}

void TamarindController::SwitchWeaponTwoHand(int upDown) {
    if (instantWeaponSwitch) {
        _HideAllWeapons(false);
    }
    isSwitchingFinished = false;
    const int target = cycleTwoHandTarget(static_cast<int>(weapon), upDown);
    if (target != kNoCycle) {
        _SwitchWeapon(target);
    }
}

void TamarindController::SwitchWeaponLeftRight(int leftRight) {
    if (instantWeaponSwitch) {
        _HideAllWeapons(false);
    }
    isSwitchingFinished = false;
    _SwitchWeapon(cycleLeftRightTarget(leftWeapon, rightWeapon, leftRight));
}

// The routines.

void TamarindController::_SwitchWeapon(int weaponNumber) {
    startRoutine(runSwitchWeapon(weaponNumber));
}

// Plans a change from what the animator holds now to w. The sheath and draw routines it starts run
// on their own, so the waits here are what puts them in order: they outlast the 0.5 s at which a
// sheath writes its result, and the 1 s lock it takes when standing.
Routine TamarindController::runSwitchWeapon(int w) {
    if (instantWeaponSwitch) {
        _InstantWeaponSwitch(w);
        co_return;
    }
    const int cur = currentWeaponParam();
    // With nothing in hand there is nothing to put away, so w is drawn at once; going to relax is
    // handled as sheathing number 0.
    if (IsNoWeapon(cur)) {
        if (w == -1) {
            _SheathWeapon(0, -1);
        } else {
            _UnSheathWeapon(w);
        }
        co_await nextFrame();
    } else if (Is2HandedWeapon(cur)) {
        // A two-handed weapon is recorded in leftWeapon, so that hand's number names what to put
        // away.
        _SheathWeapon(leftWeapon, w);
        co_await waitSeconds(1.1);
        // For 0 or -1 the sheath has already written the final state and no draw follows.
        if (w >= 1) {
            _UnSheathWeapon(w);
        }
    } else if (Is1HandedWeapon(cur)) {
        if (dualSwitch && !IsNoWeapon(leftWeapon) && !IsNoWeapon(rightWeapon)) {
            _DualSheath(cur, w);
            co_await waitSeconds(1);
            _UnSheathWeapon(w);
        } else if (Is2HandedWeapon(w) || IsNoWeapon(w)) {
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
            if (IsNoWeapon(leftWeapon)) {
                _UnSheathWeapon(w);
            } else {
                _SheathWeapon(leftWeapon, w);
                co_await waitSeconds(1.05);
                _UnSheathWeapon(w);
            }
        } else if (IsRightWeapon(w)) {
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

void TamarindController::_UnSheathWeapon(int weaponNumber) {
    startRoutine(runUnSheathWeapon(weaponNumber));
}

Routine TamarindController::runUnSheathWeapon(int w) {
    // A standing character is locked for the change and pauses before the draw; a moving one draws
    // at once and keeps walking.
    if (!isMoving) {
        Lock(true, true, true, 0, 1);
        co_await waitSeconds(0.3);
    }
    // Clears an event left over from an earlier animation, which would otherwise show the new
    // weapon before the draw reaches its moment.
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
            // DoWeaponSwitch has just set the Weapon parameter to w, so this records w in the left
            // hand, where runSwitchWeapon looks for it.
            SetAnimator(w, -2, currentWeaponParam(), -1, -1);
        }
    } else {
        const int cur = currentWeaponParam();
        if (IsNoWeapon(cur)) {
            animator->setInteger("WeaponSwitch", 7);
        }
        if (IsRightWeapon(w)) {
            // The Shield flag is off while the right hand draws and comes back afterwards if the
            // left hand still holds 7.
            animator->setBool("Shield", false);
            DoWeaponSwitch(7, w, cur, 2, false);
            co_await waitSeconds(0.5);
            if (leftWeapon == 7) {
                animator->setBool("Shield", true);
            }
            // The left hand is passed as -1 and so kept, which is how a sword joins a shield
            // already carried.
            SetAnimator(7, 7, -1, w, 2);
        } else if (w == 7) {
            animator->setBool("Shield", true);
            DoWeaponSwitch(7, 7, cur, 1, false);
            co_await waitSeconds(0.5);
            SetAnimator(7, 7, 7, -1, 1);
        } else if (IsLeftWeapon(w)) {
            DoWeaponSwitch(7, w, cur, 1, false);
            co_await waitSeconds(0.5);
            SetAnimator(7, 7, w, -1, 1);
        }
    }
    SetWeaponState(w);
    co_await nextFrame();
}

void TamarindController::_SheathWeapon(int weaponNumber, int weaponTo) {
    startRoutine(runSheathWeapon(weaponNumber, weaponTo));
}

// Puts w away on the way to to. What comes next selects the branch: a two-handed weapon, a
// one-handed one, or nothing, where to is 0 or -1.
Routine TamarindController::runSheathWeapon(int w, int to) {
    if (!isMoving) {
        Lock(true, true, true, 0, 1);
    }
    weaponSwitch = false;
    if (dualSwitch) {
        _DualSheath(w, to);
        co_return;
    }
    if (IsLeftWeapon(w)) {
        animator->setInteger("LeftRight", 1);
    } else if (IsRightWeapon(w)) {
        animator->setInteger("LeftRight", 2);
    }
    const int cur = currentWeaponParam();
    // Taken before a hand is emptied: when both are full, another weapon remains after this one
    // and the animator has to stay at 7.
    const bool bothHold = !IsNoWeapon(leftWeapon) && !IsNoWeapon(rightWeapon);
    if (to >= 1 && Is2HandedWeapon(to)) {
        // First of two sheaths: only the hand of w is cleared. The next call then finds one hand
        // full and takes the branch below, which brings the animator to 0 with both hands empty.
        if (cur == 7 && bothHold) {
            DoWeaponSwitch(7, w, 7, -1, true);
            if (IsLeftWeapon(w)) {
                SetAnimator(7, -2, 0, -1, -1);
            } else if (IsRightWeapon(w)) {
                SetAnimator(7, -2, -1, 0, -1);
            }
        } else if (cur == 7) {
            DoWeaponSwitch(0, w, 7, -1, true);
            co_await waitSeconds(0.5);
            SetAnimator(0, -2, 0, 0, -1);
        } else {
            DoWeaponSwitch(0, w, cur, -1, true);
            co_await waitSeconds(0.5);
            SetAnimator(w, -2, w, 0, -1);
        }
    } else if (to >= 1) {
        // Passing through 0 with empty hands lets the following one-handed draw start as if
        // unarmed, where it sets WeaponSwitch to 7 itself.
        if (Is2HandedWeapon(cur)) {
            DoWeaponSwitch(0, w, cur, 0, true);
            co_await waitSeconds(0.5);
            SetAnimator(0, -2, 0, 0, 0);
        } else if (Is1HandedWeapon(cur)) {
            if (IsRightWeapon(w)) {
                animator->setBool("Shield", false);
            }
            // Changing between one-handed weapons keeps the animator at 7 and empties just the
            // hand concerned, so the other hand's weapon stays recorded.
            DoWeaponSwitch(7, w, 7, -1, true);
            co_await waitSeconds(0.1);
            if (w == 7) {
                animator->setBool("Shield", false);
            }
            if (IsLeftWeapon(w)) {
                SetAnimator(7, 7, 0, -1, 0);
            } else {
                SetAnimator(7, 7, -1, 0, 0);
            }
        }
    } else if (IsNoWeapon(leftWeapon) && IsNoWeapon(rightWeapon)) {
        DoWeaponSwitch(to, w, cur, 0, true);
        co_await waitSeconds(0.5);
        SetAnimator(to, -2, 0, 0, -1);
    } else if (Is1HandedWeapon(w)) {
        DoWeaponSwitch(bothHold ? 7 : to, w, 7, -1, true);
        co_await waitSeconds(0.5);
        if (IsLeftWeapon(w)) {
            animator->setInteger("LeftWeapon", 0);
            SetAnimator(to, -2, 0, -1, -1);
        } else if (IsRightWeapon(w)) {
            animator->setInteger("RightWeapon", 0);
            SetAnimator(to, -2, -1, 0, -1);
        }
        animator->setBool("Shield", false);
    } else if (Is2HandedWeapon(w)) {
        DoWeaponSwitch(to, w, cur, -1, true);
        co_await waitSeconds(0.5);
        SetAnimator(to, -2, 0, 0, -1);
    }
    SetWeaponState(to);
    co_await nextFrame();
}

void TamarindController::_DualUnSheath(int weaponNumber) {
    startRoutine(runDualUnSheath(weaponNumber));
}

Routine TamarindController::runDualUnSheath(int w) {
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
        animator->setBool("Shield", true);
        DoWeaponSwitch(7, 7, cur, 1, false);
        co_await waitSeconds(0.5);
        SetAnimator(7, -2, 7, 0, 1);
        co_return; // The shield branch ends at once.
    } else if (Is1HandedWeapon(w)) {
        DoWeaponSwitch(7, w, cur, 3, false);
        // Pairs are an even left number and the odd one after it: drawing 9 adds 8, and drawing 12
        // adds 13.
        const int other = IsRightWeapon(w) ? w - 1 : w + 1;
        rightWeapon = IsRightWeapon(w) ? w : other;
        leftWeapon = IsRightWeapon(w) ? other : w;
        animator->setInteger("RightWeapon", rightWeapon);
        animator->setInteger("LeftWeapon", leftWeapon);
        co_await waitSeconds(0.5);
        // The hands were written directly above, hence the two -1 arguments that leave them alone;
        // side 3 goes with drawing both.
        SetAnimator(7, -2, -1, -1, 3);
    } else if (Is2HandedWeapon(w)) {
        DoWeaponSwitch(0, w, w, -1, false);
        co_await waitSeconds(0.5);
        SetAnimator(w, -1, w, 0, 0);
    }
    co_await nextFrame();
}

void TamarindController::_DualSheath(int weaponNumber, int weaponTo) {
    startRoutine(runDualSheath(weaponNumber, weaponTo));
}

Routine TamarindController::runDualSheath(int w, int to) {
    const bool bothHold = !IsNoWeapon(leftWeapon) && !IsNoWeapon(rightWeapon);
    if (w == 0 && to == -1) {
        DoWeaponSwitch(-1, -1, 0, -1, true);
        co_await waitSeconds(0.5);
        SetAnimator(-1, -1, 0, 0, 0);
    } else if (Is2HandedWeapon(w)) {
        DoWeaponSwitch(to == -1 ? -1 : 0, w, w, 1, true);
        co_await waitSeconds(0.5);
        SetAnimator(to, -1, 0, 0, 0);
    } else if (Is1HandedWeapon(w) && bothHold) {
        // The value to pass through depends on what follows: 0 before a two-handed weapon, 7
        // before a one-handed one, and otherwise the target itself, so -1 leads straight to relax.
        const int switchTo = Is2HandedWeapon(to) ? 0 : (Is1HandedWeapon(to) ? 7 : to);
        DoWeaponSwitch(switchTo, w, 7, 3, true);
        co_await waitSeconds(0.5);
        // Hides the objects of both hands without waiting for another animation event.
        _HideAllWeapons(false);
        SetAnimator(switchTo, -2, 0, 0, 0);
    } else if (Is1HandedWeapon(w)) {
        DoWeaponSwitch(7, w, 7, 3, true);
        co_await waitSeconds(0.5);
        SetAnimator(to, -2, 0, 0, 0);
    }
    co_await nextFrame();
}

void TamarindController::_InstantWeaponSwitch(int weaponNumber) {
    startRoutine(runInstantWeaponSwitch(weaponNumber));
}

// Swaps without sheath or draw animations. The -2 is held until the end of the frame, and then the
// new value is written, with one-handed numbers reduced to 7.
Routine TamarindController::runInstantWeaponSwitch(int w) {
    animator->setInteger("Weapon", -2);
    co_await endOfFrame();
    animator->setTrigger("InstantSwitchTrigger");
    animator->setInteger("Weapon", Is1HandedWeapon(w) ? 7 : w);
    // Hiding has to come before showing, or the new weapon would vanish with the rest.
    _HideAllWeapons(false);
    _WeaponVisibility(w, true, false);
    SetWeaponState(w);
}

void TamarindController::_WeaponVisibility(int weaponNumber, bool visible, bool dual) {
    startRoutine(runWeaponVisibility(weaponNumber, visible, dual));
}

// Waits for the animation event unless instant switching is on, then shows or hides the object of
// w.
Routine TamarindController::runWeaponVisibility(int w, bool visible, bool dual) {
    if (!weaponSwitch && !instantWeaponSwitch) {
        co_await waitUntil([this] { return weaponSwitch || instantWeaponSwitch; });
    }
    // Uses up the event so that the next change waits for its own.
    weaponSwitch = false;
    showWeapon(w, visible);
    // The range holds the left and right pairs, so 8 also switches 9 and 13 also switches 12. The
    // shield and 19 have no partner.
    if (dual && w >= 8 && w <= 17) {
        showWeapon(w % 2 == 0 ? w + 1 : w - 1, visible);
    }
    co_await nextFrame();
}

void TamarindController::_HideAllWeapons(bool timed) {
    startRoutine(runHideAllWeapons(timed));
}

// An untimed call hides everything at once, while a timed one waits for the animation event. The
// event flag is not cleared here, so a visibility routine waiting on the same event can still see
// it.
Routine TamarindController::runHideAllWeapons(bool timed) {
    if (timed && !weaponSwitch && !instantWeaponSwitch) {
        co_await waitUntil([this] { return weaponSwitch || instantWeaponSwitch; });
    }
    for (int n = kFirstWeapon; n <= kLastWeapon; ++n) {
        showWeapon(n, false);
    }
    co_return;
}

} // namespace canopy

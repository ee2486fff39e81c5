/*
 * Starts rolls, dodges and turns as routines that set an animator number or trigger and lock the
 * character. Rolling checks that a roll may begin, rollNumberFor turns the dash stick into one of
 * four directions, and runRoll holds isRolling and the action lock for rollduration.
 */
#include "player/CharacterDodges.hpp"

#include "platform/animation/Animator.hpp"
#include "platform/scene/Transform.hpp"
#include "player/TamarindController.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace canopy {

void CharacterDodges::Rolling() {
    if (isRolling || !c_.movement().isGrounded || c_.aiming().isAiming) {
        return;
    }
    if (c_.input().dashPushed()) {
        _DirectionalRoll();
    }
}

int CharacterDodges::rollNumberFor(Vector3 dash, Vector3 forward, Vector3 up) {
    const Vector3 back = -forward;
    const double lengths = static_cast<double>(dash.magnitude()) * back.magnitude();
    if (lengths < 1e-9) {
        return 0; // No direction, no roll.
    }
    // Rounding can push the quotient slightly past 1, where acos would return NaN.
    const double cosine = std::clamp(dot(dash, back) / lengths, -1.0, 1.0);
    const double a = std::acos(cosine) * 180.0 / std::numbers::pi;
    // The angle alone has no side; the sign tells left from right. With forward on +z and up on
    // +y, a dash along +x gives a of 90 and s of -1, so b is 90 and the roll is 2. A dash straight
    // ahead gives 360, which wraps to 0 and roll 1.
    const double s = dot(up, cross(dash, forward)) >= 0 ? 1.0 : -1.0;
    double b = std::fmod(s * a + 180.0, 360.0);
    // To a thousandth of a degree, so that a dash along a diagonal lands on its boundary.
    b = std::round(b * 1000.0) / 1000.0;
    if (b > 315 || b < 45) {
        return 1;
    }
    if (b > 45 && b < 135) {
        return 2;
    }
    if (b > 135 && b < 225) {
        return 3;
    }
    if (b > 225 && b < 315) {
        return 4;
    }
    // Exactly 45, 135, 225 or 315 matches no range, so a perfect diagonal gives no roll.
    return 0;
}

void CharacterDodges::_DirectionalRoll() {
    c_.startRoutine(runDirectionalRoll());
}

Routine CharacterDodges::runDirectionalRoll() {
    const Transform& own = c_.transform();
    const int roll = rollNumberFor(c_.input().dash, own.forward(), own.up());
    if (roll != 0) {
        _Roll(roll);
    }
    co_return;
}

void CharacterDodges::_Roll(int rollNumber) {
    c_.startRoutine(runRoll(rollNumber));
}

Routine CharacterDodges::runRoll(int rollNumber) {
    c_.AnimatorDebug();
    c_.weapons().leaveRelax();
    c_.animator->setInteger("Action", rollNumber);
    c_.animator->setTrigger("RollTrigger");
    isRolling = true;
    // While this is false, Attack takes its locked path and Blocking cannot hold a block.
    c_.locks().canAction = false;
    co_await waitSeconds(rollduration);
    isRolling = false;
    c_.locks().canAction = true;
}

void CharacterDodges::_Dodge(int direction) {
    c_.startRoutine(runDodge(direction));
}

Routine CharacterDodges::runDodge(int direction) {
    c_.weapons().leaveRelax();
    c_.animator->setInteger("Action", direction);
    c_.animator->setTrigger("DodgeTrigger");
    c_.locks().lockBoth(0.55f);
    co_return;
}

void CharacterDodges::_Turning(int direction) {
    c_.startRoutine(runTurning(direction));
}

Routine CharacterDodges::runTurning(int direction) {
    // Other directions do nothing and take no lock.
    if (direction == 1 || direction == 2) {
        c_.locks().lockBoth(0.55f);
        c_.animator->setTrigger(direction == 1 ? "TurnLeftTrigger" : "TurnRightTrigger");
    }
    co_return;
}

} // namespace canopy

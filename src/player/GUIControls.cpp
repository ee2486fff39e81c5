/*
 * Draws the action panel in immediate mode, where each control is drawn and answered by the same
 * call, and turns presses into calls on the character's parts. onGui checks that there is
 * something to drive and that nothing covers the screen, then builds a Pass whose flags decide
 * which blocks are offered. Those flags are set at the start of panel and refreshed by defence, so
 * the order of the blocks matters. The climbing group is drawn after the fold and does without the
 * flags. The public climbing hooks reach the same climbing part outside any drawing.
 */
#include "player/GUIControls.hpp"

#include "platform/ads/AdNetworks.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/navigation/NavMeshAgent.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/ui/ImmediateGui.hpp"
#include "platform/ui/Interface.hpp"
#include "player/TamarindController.hpp"

#include <array>
#include <string_view>

namespace canopy {

namespace {

constexpr float kWidth = 100;
constexpr float kHeight = 30;
// A step of 35 over a height of 30 leaves a gap of 5, the same as the 105 column step leaves
// beside a width of 100.
constexpr float kRowStep = 35;

// The panel folds into one button in the top left corner; open, its blocks take the top
// left (below the button), the top middle, the right side and the bottom middle of the
// canvas, each held at its own edge so that on a wide screen they keep to the edges the
// on-screen sticks and buttons do.
constexpr Rect kFold{25, 15, 110, 40};
constexpr const char* kFoldLabel = "Actions";

// Slots of the four blocks, as fixed 100 × 30 rectangles that never overlap.
Rect leftSlot(int i) { // Four columns from x 25 to 340, rows from y 65.
    // The remainder picks the column and the quotient the row: slot 5 is column 1, row 1, at x
    // 130, y 100.
    return {25 + 105.0f * static_cast<float>(i % 4), 65 + kRowStep * static_cast<float>(i / 4),
            kWidth, kHeight};
}
Rect optionSlot(int i) { // Top middle, one column at x 500.
    // Slot 3, the last one options uses, is at y 15 + 3 * 35 = 120.
    return {500, 15 + kRowStep * static_cast<float>(i), kWidth, kHeight};
}
Rect weaponSlot(int i) { // Two columns at x 1000 and 1105, rows from y 260 to 680.
    // Slot 24, the last toggle, is in row 12: y 260 + 12 * 35 = 680.
    return {1000 + 105.0f * static_cast<float>(i % 2), 260 + kRowStep * static_cast<float>(i / 2),
            kWidth, kHeight};
}
Rect gestureSlot(int i) { // Four columns from x 585 to 900, rows at y 650 and 680.
    // The rows step by 30, the full height of a button, so the two rows touch; slot 7 is at x 900,
    // y 680.
    return {585 + 105.0f * static_cast<float>(i % 4), 650 + 30.0f * static_cast<float>(i / 4),
            kWidth, kHeight};
}

// The climbing group, folded panel or not: beside the character (who stands at the screen's
// middle), under the right thumb, clear of the hint panel above and the banner's line below.
constexpr Rect kClimbButton{860, 300, 130, 50};
// Runs from y 290 to 400, which leaves 10 above the way off the top.
constexpr Rect kClimbHold{885, 290, 80, 110};
constexpr Rect kClimbOffTop{860, 410, 130, 50};
constexpr const char* kHoldLabel = "Up / Down";

// Left-block slots.
enum LeftSlot {
    // The values are positions for leftSlot, so a new entry moves those after it. A group takes
    // one name for its first slot, and the next name adds the group's size: kDodges is 4 + 4 = 8.
    kStopCasting,
    kBlock,
    kBlockGetHit,
    kBlockBreak,
    kRolls, // Four.
    kDodges = kRolls + 4,
    kTurns = kDodges + 2,
    kBoost = kTurns + 2,
    kAttackL,
    kAttackR,
    kAttackDual,
    kSpecial,
    kKicks, // Four.
    kGetHit = kKicks + 4,
    kJump,
    kDoubleJump,
    kDeath,
    kPickup,
    kActivate,
    kCasts, // Six.
    kEndSpecial = kCasts + 6,
    kClimbMoves, // Up and down; the climb's start and its way off the top are the group's.
    kRevive = kClimbMoves + 2,
};

struct WeaponButton {
    std::string_view label;
    int number;
};

// The order here is the order on the panel, not that of the numbers: the club, 20, comes second.
constexpr std::array<WeaponButton, 8> kTwoHanded{{{"2 Hand Sword", 1},
                                                  {"2 Hand Club", 20},
                                                  {"2 Hand Spear", 2},
                                                  {"2 Hand Axe", 3},
                                                  {"2 Hand Bow", 4},
                                                  {"Crossbow", 5},
                                                  {"Rifle", 18},
                                                  {"Staff", 6}}};
constexpr std::array<WeaponButton, 6> kLeftHand{{{"Shield", 7},
                                                 {"Left Sword", 8},
                                                 {"Left Mace", 10},
                                                 {"Left Dagger", 12},
                                                 {"Left Item", 14},
                                                 {"Left Pistol", 16}}};
// The right-hand weapons are split by what hides their buttons: weaponButtons compares these with
// the animator's "RightWeapon" and the next table with the rightWeapon field.
constexpr std::array<WeaponButton, 3> kRightByParameter{
    {{"Right Sword", 9}, {"Right Mace", 11}, {"1 Hand Spear", 19}}};
constexpr std::array<WeaponButton, 3> kRightByField{
    {{"Right Dagger", 13}, {"Right Item", 15}, {"Right Pistol", 17}}};

// The bow, the crossbow and the rifle are two-handed too but do not count here. attacks uses this
// to offer a special attack, climbing to offer its end.
bool specialStance(Weapon w) {
    return w == Weapon::TWOHANDSWORD || w == Weapon::TWOHANDAXE || w == Weapon::TWOHANDCLUB ||
           w == Weapon::TWOHANDSPEAR || w == Weapon::STAFF;
}

} // namespace

// Lives for one onGui call and refers to objects owned elsewhere, so it must not be kept. The
// flags nest: still implies free, and free implies ready. They stay false for a dead character.
struct GUIControls::Pass {
    ImmediateGui& gui;
    TamarindController& c;
    Animator& animator;
    bool ready = false; // canAction and grounded.
    bool free = false;  // ready, not blocking either way.
    bool still = false; // free and not moving.
};

void GUIControls::describe(TypeBuilder<GUIControls>& t) {
    using G = GUIControls;
    // ClimbStart is registered as "ClimbeStart", so a lookup by name has to use that spelling.
    t.fields<&G::tamarindController, &G::blockGui, &G::charge, &G::useHips, &G::useDual,
             &G::useInstant, &G::useCrouch, &G::useSprint, &G::hipsToggle, &G::dualToggle,
             &G::blockToggle, &G::instantToggle, &G::crouchToggle, &G::sprintToggle,
             &G::useNavAgent>()
        .operation("ClimbeStart", &G::ClimbStart)
        .operations<&G::ClimbingUp, &G::ClimbingDown, &G::EndClimbing>();
}

void GUIControls::onStart() {
    // The controller is looked for on the same object. It may be missing, so the other methods go
    // through hasController before they use it.
    tamarindController = object().getComponent<TamarindController>();
}

bool GUIControls::hasController() {
    // The animator is required as well, because onGui dereferences it to build the Pass.
    if (tamarindController && tamarindController->animator) {
        return true;
    }
    // onGui asks on each call, so the flag keeps a missing controller to a single log entry.
    if (!reported_) {
        reported_ = true;
        runtime().log().error("GUIControls on " + object().path() +
                              ": no TamarindController to drive");
    }
    return false;
}

// The climbing hooks.

void GUIControls::ClimbStart() {
    if (!hasController()) {
        return;
    }
    CharacterClimbing& climbing = tamarindController->climbing();
    // The condition is tested here as well as in climbingGroup, since this hook can be called
    // without the button.
    if (climbing.mayClimb()) {
        climbing._Climbing();
    }
}

void GUIControls::climbStep(int action) {
    // Outside the climbing state the request is dropped. The actions passed in are 1 for up, 2 for
    // down and 3 for off the top.
    if (hasController() && tamarindController->movement().isClimbingState()) {
        tamarindController->climbing().climbMove(action);
    }
}

void GUIControls::ClimbingUp() {
    climbStep(1);
}

void GUIControls::ClimbingDown() {
    climbStep(2);
}

void GUIControls::EndClimbing() {
    // Unlike climbStep, this does not ask for the climbing state first.
    if (hasController()) {
        tamarindController->climbing().EndClimbing();
    }
}

// The panel.

bool GUIControls::screenCovered() {
    // Either service may be absent, and an absent one counts as not covering the screen.
    const Interface* ui = runtime().findService<Interface>();
    const AdNetworks* ads = runtime().findService<AdNetworks>();
    return (ui && ui->panelShown()) || (ads && ads->topOverlay());
}

void GUIControls::onGui() {
    ImmediateGui* gui = runtime().findService<ImmediateGui>();
    if (!gui || !hasController()) {
        return;
    }
    TamarindController& c = *tamarindController;
    // Stands before the covered-screen return, so the block chosen on the panel keeps being
    // applied while the panel itself is not drawn.
    c.combat().isBlocking = blockGui;
    // Under an advertisement or a panel (the briefing, pause, the end of a level, someone
    // talking) the panel's buttons would lie over the panel's own.
    if (screenCovered()) {
        // The hold control is not drawn on this path, so its value is reported as 0 here instead.
        c.climbing().holdOnLadder(0);
        return;
    }
    Pass p{*gui, c, *c.animator};
    gui->setAnchor(Anchor::TopLeft);
    gui->beginFold(kFold, kFoldLabel);
    // Called whether the fold is open or not, so the state that options, defence and weaponToggles
    // write does not depend on a test here.
    panel(p);
    gui->endFold();
    // After endFold, which keeps the group on screen when the panel is folded.
    climbingGroup(p);
}

void GUIControls::panel(Pass& p) {
    TamarindController& c = p.c;
    // For a dead character Revive is the one control left; returning here also leaves the toggles
    // and their state alone.
    if (c.health().isDead) {
        if (p.gui.button(leftSlot(kRevive), "Revive")) {
            c.health()._Revive();
        }
        return;
    }
    // The flags must be set before the blocks that read them, and defence must run before
    // movement, attacks and weaponButtons, because its toggle can end what was free a moment ago.
    p.ready = c.locks().canAction && c.movement().isGrounded;
    p.free = p.ready && !blockGui && !c.combat().isBlocking;
    p.still = p.free && !c.movement().isMoving;
    options(p);
    p.gui.setAnchor(Anchor::TopLeft);
    defence(p);
    movement(p);
    attacks(p);
    jumps(p);
    casts(p);
    climbing(p);
    // The anchor holds for the controls drawn after it, so it is set before the block that needs
    // it.
    p.gui.setAnchor(Anchor::TopRight);
    weaponButtons(p);
    p.gui.setAnchor(Anchor::BottomCenter);
    gestures(p);
}

void GUIControls::options(Pass& p) {
    TamarindController& c = p.c;
    p.gui.setAnchor(Anchor::TopCenter);
    // While the block toggle is on, these controls are not drawn and their last values stay in
    // force.
    if (!blockGui) {
        useNavAgent = p.gui.toggle(optionSlot(0), useNavAgent, "Use NavAgent");
        c.movement().useMeshNav = useNavAgent;
        // The agent is optional; without one, useMeshNav is still set.
        if (c.navMeshAgent) {
            c.navMeshAgent->setEnabled(useNavAgent);
        }
        useCrouch = p.gui.toggle(optionSlot(1), useCrouch, "Crouch");
        c.movement().crouch = useCrouch;
        p.animator.setBool("Crouch", useCrouch);
        useSprint = p.gui.toggle(optionSlot(2), useSprint, "Sprint");
        c.movement().isSprinting = useSprint;
        p.gui.button(optionSlot(3), "Charge"); // The slider beside it is what counts.
        Rect slider = optionSlot(3);
        // Places the slider 5 to the right of the button, at x 500 + 105 = 605.
        slider.x += kWidth + 5;
        charge = p.gui.horizontalSlider(slider, charge, 0, 1);
        p.animator.setFloat("Charge", charge);
    }
    p.gui.setAnchor(Anchor::TopLeft);
    // Side 0 stops a cast. The button lies outside the block and ready tests, so a cast can be
    // stopped while other actions are locked.
    if (c.combat().isCasting && p.gui.button(leftSlot(kStopCasting), "Stop Casting")) {
        c.combat().Cast(0, "attack");
    }
}

void GUIControls::defence(Pass& p) {
    TamarindController& c = p.c;
    // In the air or locked, the toggle is not drawn and blockGui keeps its value.
    if (!p.ready) {
        return;
    }
    blockGui = p.gui.toggle(leftSlot(kBlock), blockGui, "Block");
    c.combat().isBlocking = blockGui;
    p.animator.setBool("Blocking", blockGui);
    // blockToggle remembers that the trigger was fired, so one switch-on fires it once, however
    // many passes follow. Switching off readies it again.
    if (blockGui && !blockToggle) {
        p.animator.setTrigger("BlockTrigger");
        blockToggle = true;
    } else if (!blockGui) {
        blockToggle = false;
    }
    if (blockGui) {
        if (p.gui.button(leftSlot(kBlockGetHit), "Get Hit")) {
            c.health().GetHit();
        }
        if (p.gui.button(leftSlot(kBlockBreak), "Block Break")) {
            c.combat()._BlockBreak();
        }
    }
    // The block toggle may just have changed what is free.
    p.free = p.ready && !blockGui && !c.combat().isBlocking;
    // Built on the free just recomputed, so it has to follow it.
    p.still = p.free && !c.movement().isMoving;
}

void GUIControls::movement(Pass& p) {
    TamarindController& c = p.c;
    if (!p.free) {
        return;
    }
    // The directions come from the character's own transform and turn with it. The numbers paired
    // with them run clockwise: 1 forward, 2 right, 3 back, 4 left.
    const Vector3 forward = c.transform().forward();
    const Vector3 right = c.transform().right();
    const std::array<std::pair<const char*, std::pair<Vector3, int>>, 4> rolls{
        {{"Roll Forward", {forward, 1}},
         {"Roll Backward", {-forward, 3}},
         {"Roll Left", {-right, 4}},
         {"Roll Right", {right, 2}}}};
    for (int i = 0; i < 4; ++i) {
        if (p.gui.button(leftSlot(kRolls + i), rolls[i].first)) {
            // Set before the roll starts, because CharacterMovement takes the direction of a dash
            // from the input.
            c.input().dash = rolls[i].second.first;
            c.dodges()._Roll(rolls[i].second.second);
        }
    }
    if (p.gui.button(leftSlot(kDodges), "Dodge Left")) {
        c.dodges()._Dodge(1);
    }
    if (p.gui.button(leftSlot(kDodges + 1), "Dodge Right")) {
        c.dodges()._Dodge(2);
    }
    if (p.gui.button(leftSlot(kTurns), "Turn Left")) {
        c.dodges()._Turning(1);
    }
    if (p.gui.button(leftSlot(kTurns + 1), "Turn Right")) {
        c.dodges()._Turning(2);
    }
    // The stance is tested to the left of the button call, so while relaxed the button is not
    // drawn at all. The other conditional buttons depend on the same order.
    if (c.weapons().weapon != Weapon::RELAX && p.gui.button(leftSlot(kBoost), "Boost")) {
        c.gestures().Boost();
    }
}

void GUIControls::attacks(Pass& p) {
    TamarindController& c = p.c;
    CharacterWeapons& weapons = c.weapons();
    if (!p.free) {
        return;
    }
    const int rightParam = p.animator.getInteger("RightWeapon");
    const bool armed = weapons.weapon == Weapon::ARMED;
    // An ARMED character needs something other than the shield in its left hand. The other stances
    // get the button without that test, except RIFLE.
    if (weapons.weapon != Weapon::RIFLE &&
        (!armed || (weapons.leftWeapon != 0 && weapons.leftWeapon != 7)) &&
        p.gui.button(leftSlot(kAttackL), "Attack L")) {
        c.combat().Attack(1);
    }
    if (weapons.weapon != Weapon::SHIELD && (!armed || rightParam != 0) &&
        p.gui.button(leftSlot(kAttackR), "Attack R")) {
        c.combat().Attack(2);
    }
    // Pistols go with pistols: 16 with 17 passes and 8 with 9 passes, but 16 with 9 does not.
    const bool pistols = weapons.leftWeapon == 16 && rightParam == 17;
    const bool noPistol = weapons.leftWeapon != 16 && rightParam != 17;
    // Starting at 8 rules out an empty hand and the shield; 14 and 15, the two items, are excluded
    // by number.
    if (weapons.leftWeapon >= 8 && rightParam >= 8 && weapons.leftWeapon != 14 &&
        rightParam != 15 && (noPistol || pistols) &&
        p.gui.button(leftSlot(kAttackDual), "Attack Dual")) {
        c.combat().Attack(3);
    }
    // Swords and maces may be mixed: 8 with 11 counts as a pair.
    const bool pairedSpecial = armed && (weapons.leftWeapon == 8 || weapons.leftWeapon == 10) &&
                               (weapons.rightWeapon == 9 || weapons.rightWeapon == 11);
    if (weapons.weapon != Weapon::RELAX && (specialStance(weapons.weapon) || pairedSpecial) &&
        p.gui.button(leftSlot(kSpecial), "Special Attack1")) {
        c.combat().Special(1);
    }
    constexpr std::array<const char*, 4> kKickLabels{"Left Kick", "Left Kick2", "Right Kick",
                                                     "Right Kick2"};
    for (int i = 0; i < 4; ++i) {
        if (p.gui.button(leftSlot(kKicks + i), kKickLabels[i])) {
            // The kick numbers start at 1, so "Right Kick", at index 2, is kick 3.
            c.combat().AttackKick(i + 1);
        }
    }
    if (p.gui.button(leftSlot(kGetHit), "Get Hit")) {
        c.health().GetHit();
    }
}

void GUIControls::weaponButtons(Pass& p) {
    TamarindController& c = p.c;
    CharacterWeapons& weapons = c.weapons();
    if (!p.still) {
        return;
    }
    // Counts on whether or not a button is drawn, so hiding the weapon in hand does not shift the
    // others.
    int slot = 0;
    if (weapons.weapon != Weapon::RELAX && p.gui.button(weaponSlot(slot), "Relax")) {
        weapons._SwitchWeapon(-1);
    }
    ++slot;
    if (weapons.weapon != Weapon::UNARMED && p.gui.button(weaponSlot(slot), "Unarmed")) {
        weapons._SwitchWeapon(0);
        // The block is drawn with canAction true, so this has an effect only if something later in
        // the pass, such as the change just started, has cleared it.
        c.locks().canAction = true;
    }
    ++slot;
    const int rightParam = p.animator.getInteger("RightWeapon");
    for (const WeaponButton& b : kTwoHanded) {
        // Numbers 1 to 6 are their own stances; the rifle and the club have theirs.
        const Weapon stance = b.number == 18   ? Weapon::RIFLE
                              : b.number == 20 ? Weapon::TWOHANDCLUB
                                               : static_cast<Weapon>(b.number);
        // The button of the stance already held is left out.
        if (weapons.weapon != stance && p.gui.button(weaponSlot(slot), b.label)) {
            weapons._SwitchWeapon(b.number);
        }
        ++slot;
    }
    for (const WeaponButton& b : kLeftHand) {
        // A two-handed weapon is recorded in leftWeapon too, but under 1 to 6, 18 or 20, so it
        // hides none of these buttons.
        if (weapons.leftWeapon != b.number && p.gui.button(weaponSlot(slot), b.label)) {
            weapons._SwitchWeapon(b.number);
        }
        ++slot;
    }
    for (const WeaponButton& b : kRightByParameter) {
        if (rightParam != b.number && p.gui.button(weaponSlot(slot), b.label)) {
            weapons._SwitchWeapon(b.number);
        }
        ++slot;
    }
    for (const WeaponButton& b : kRightByField) {
        if (weapons.rightWeapon != b.number && p.gui.button(weaponSlot(slot), b.label)) {
            weapons._SwitchWeapon(b.number);
        }
        ++slot;
    }
    weaponToggles(p);
}

void GUIControls::weaponToggles(Pass& p) {
    TamarindController& c = p.c;
    CharacterWeapons& weapons = c.weapons();
    // The two stance buttons and the four tables, 22 slots in all, so the toggles take 22 to 24. A
    // table that grows needs its number changed here, or the toggles land on weapon buttons.
    constexpr int kFirst = 2 + 8 + 6 + 3 + 3;
    // Each switch-on acts once; switching off resets the edge flag for the next one.
    useHips = p.gui.toggle(weaponSlot(kFirst), useHips, "Hips");
    if (!useHips) {
        // Written on each pass while the toggle is off, so a sheath location set elsewhere in that
        // time is overwritten.
        p.animator.setInteger("SheathLocation", 0);
        hipsToggle = false;
    } else if (!hipsToggle) {
        p.animator.setInteger("SheathLocation", 1);
        hipsToggle = true;
    }
    useDual = p.gui.toggle(weaponSlot(kFirst + 1), useDual, "Dual");
    if (!useDual) {
        weapons.dualSwitch = false;
        dualToggle = false;
    } else if (!dualToggle) {
        // From the next sheath or draw step on, the weapons code handles both hands as a pair.
        weapons.dualSwitch = true;
        dualToggle = true;
    }
    useInstant = p.gui.toggle(weaponSlot(kFirst + 2), useInstant, "Instant");
    if (!useInstant) {
        weapons.instantWeaponSwitch = false;
        instantToggle = false;
    } else if (!instantToggle) {
        // This also releases visibility steps that are still waiting for the animation, since
        // their wait ends on either flag.
        weapons.instantWeaponSwitch = true;
        instantToggle = true;
    }
}

void GUIControls::jumps(Pass& p) {
    TamarindController& c = p.c;
    CharacterWeapons& weapons = c.weapons();
    // Leaves out the ground test that ready contains, because the double jump is offered in the
    // air.
    const bool mayJump =
        c.locks().canAction && (c.jumps().canJump || c.jumps().canDoubleJump) && !blockGui;
    // canJump is tested after the button: with just canDoubleJump set the button is still drawn,
    // but pressing it does nothing.
    if (mayJump && c.movement().isGrounded && p.gui.button(leftSlot(kJump), "Jump") &&
        c.jumps().canJump) {
        c.jumps()._Jump();
    }
    // Here too the last two tests follow the button, so it stays visible during a double jump and
    // ignores the press.
    if (mayJump && !c.movement().isGrounded && !c.movement().isClimbingState() &&
        p.gui.button(leftSlot(kDoubleJump), "Double Jump") && c.jumps().canDoubleJump &&
        !c.jumps().isDoubleJumping) {
        c.jumps()._Jump();
    }
    if (p.free && p.gui.button(leftSlot(kDeath), "Death")) {
        c.health()._Death(); // From the panel the level is not failed.
    }
    const bool bothHands =
        weapons.weapon == Weapon::ARMED && weapons.leftWeapon != 0 && weapons.rightWeapon != 0;
    // With a weapon in each hand of the ARMED stance, neither button is offered.
    if (p.free && !bothHands) {
        if (p.gui.button(leftSlot(kPickup), "Pickup")) {
            c.gestures().Pickup();
        }
        if (p.gui.button(leftSlot(kActivate), "Activate")) {
            c.gestures().Activate();
        }
    }
}

void GUIControls::casts(Pass& p) {
    TamarindController& c = p.c;
    CharacterWeapons& weapons = c.weapons();
    const bool castStance = weapons.weapon == Weapon::ARMED || weapons.weapon == Weapon::STAFF ||
                            weapons.weapon == Weapon::UNARMED;
    if (!c.locks().canAction || !c.movement().isGrounded || blockGui || !castStance) {
        return;
    }
    const auto cast = [&](int slot, const char* label, int side, const char* type) {
        if (p.gui.button(leftSlot(kCasts + slot), label)) {
            // During a cast, any of these buttons passes side 0 and so ends it, whatever its label
            // says.
            c.combat().Cast(c.combat().isCasting ? 0 : side, type);
        }
    };
    cast(0, "Cast Atk Left", 1, "attack");
    // The staff keeps the left cast and the three below; the right and dual casts are for the
    // other stances.
    if (weapons.weapon != Weapon::STAFF) {
        cast(1, "Cast Atk Right", 2, "attack");
        // The dual cast needs both hands empty: the left by the field, the right by the animator.
        if (weapons.leftWeapon == 0 && p.animator.getInteger("RightWeapon") == 0) {
            cast(2, "Cast Atk Dual", 3, "attack");
        }
    }
    // These three share side 4 and are told apart by the type string.
    cast(3, "Cast AOE", 4, "AOE");
    cast(4, "Cast Buff", 4, "buff");
    cast(5, "Cast Summon", 4, "summon");
}

void GUIControls::gestures(Pass& p) {
    TamarindController& c = p.c;
    // Tests the stance and movement itself instead of the Pass flags, so the gestures do not
    // depend on canAction.
    if (c.weapons().weapon != Weapon::RELAX || c.movement().isMoving) {
        return;
    }
    // A sitting character can only stand up from here; Stand takes slot 0, where Sit is otherwise.
    if (c.gestures().isSitting) {
        if (p.gui.button(gestureSlot(0), "Stand")) {
            c.gestures().Stand();
        }
        return;
    }
    using Action = void (CharacterGestures::*)();
    // The index is also the gesture's slot, so the order here is the order on screen, and the loop
    // below counts the same 8 entries.
    constexpr std::array<std::pair<const char*, Action>, 8> kGestures{
        {{"Sit", &CharacterGestures::Sit},
         {"Sleep", &CharacterGestures::Sleep},
         {"Drink", &CharacterGestures::Drink},
         {"Bow", &CharacterGestures::Bow},
         {"Start Talking", &CharacterGestures::StartConversation},
         {"Stop Talking", &CharacterGestures::StopConversation},
         {"Yes", &CharacterGestures::Yes},
         {"No", &CharacterGestures::No}}};
    for (int i = 0; i < 8; ++i) {
        if (p.gui.button(gestureSlot(i), kGestures[i].first)) {
            (c.gestures().*kGestures[i].second)();
        }
    }
}

void GUIControls::climbing(Pass& p) {
    TamarindController& c = p.c;
    CharacterWeapons& weapons = c.weapons();
    // Offered while canAction is false, when the buttons gated by free are gone. It makes the same
    // Special(1) call that starts the attack.
    if (weapons.weapon != Weapon::RELAX && !c.locks().canAction && specialStance(weapons.weapon) &&
        p.gui.button(leftSlot(kEndSpecial), "End Special")) {
        c.combat().Special(1);
    }
    if (!c.movement().isClimbingState()) {
        return;
    }
    if (p.gui.button(leftSlot(kClimbMoves), "Climb Up")) {
        climbStep(1);
    }
    if (p.gui.button(leftSlot(kClimbMoves + 1), "Climb Down")) {
        climbStep(2);
    }
}

void GUIControls::climbingGroup(Pass& p) {
    // Offered where it is needed: the climb at a ladder's foot; on the ladder, a hold that
    // climbs as the stick does and the way off the top.
    TamarindController& c = p.c;
    p.gui.setAnchor(Anchor::MiddleCenter);
    // Repeats the tests for death and blocking, because the group is also drawn where panel has
    // returned early.
    if (!c.health().isDead && !blockGui && c.climbing().mayClimb() &&
        p.gui.button(kClimbButton, "Climb")) {
        c.climbing()._Climbing();
    }
    // Read after the Climb button, so if the press has already set the state, the hold appears in
    // the same pass.
    if (!c.movement().isClimbingState()) {
        // Off the ladder no hold is drawn, so a value from the last climb is cleared.
        c.climbing().holdOnLadder(0);
        return;
    }
    c.climbing().holdOnLadder(p.gui.hold(kClimbHold, kHoldLabel));
    if (p.gui.button(kClimbOffTop, "Climb Off Top")) {
        climbStep(3);
    }
}

namespace {
// Nothing refers to this object by name; it is here for what its constructor does during static
// initialization.
const TypeRegistration<GUIControls> registration("GUIControls");
} // namespace

} // namespace canopy

/*
 * Builds one list of touch controls, gives each a rectangle on every layout, and turns the held
 * ones into named axes, buttons and keys. A press records in grabs_ which control the pointer
 * took; later moves and the release reach that control through this map, wherever the pointer has
 * gone. The situation given to follow decides which controls are active, and a change of it drops
 * the grabs on those that are not. grabs_ holds indices into controls_, so the list must keep its
 * order after construction.
 */
#include "app/desktop/OnScreenControls.hpp"

#include "platform/ads/AdNetworks.hpp"
#include "platform/physics/RaycastVehicle.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/scene/SceneObject.hpp"
#include "platform/ui/CanvasLayout.hpp"
#include "platform/ui/ImmediateGui.hpp"
#include "platform/ui/Interface.hpp"

#include <algorithm>
#include <cmath>

namespace canopy {

namespace {

using Kind = OnScreenControl::Kind;

OnScreenControl make(Kind kind, std::string label, std::string name, float value = 1,
                     bool debug = false) {
    OnScreenControl c;
    c.kind = kind;
    c.label = std::move(label);
    c.name = std::move(name);
    c.value = value;
    c.debug = debug;
    return c;
}

OnScreenControl stick(std::string label, std::string axisX, std::string axisY, float upSign) {
    OnScreenControl c = make(Kind::Stick, std::move(label), std::move(axisX), upSign);
    c.axisY = std::move(axisY);
    return c;
}

// Must equal the number of non-debug Button controls the constructor adds: planControls derives
// the row count from it and actionRect centres the last row by it.
constexpr int kActionButtons = 8;

/// Where the groups go on one screen, in pixels of its safe area (from its top left).
struct ControlPlan {
    float w = 0, h = 0, margin = 0, gap = 0;
    float stick = 0, key = 0, action = 0, pedal = 0, stripW = 0, stripH = 0, fold = 0;
    float stickTop = 0, keyTop = 0;
    float right = 0;                   // The right-hand group's right edge.
    float leftEdge = 0, rightEdge = 0; // Of the room between the sticks.
    int perRow = 1;                    // Action buttons in a row.
    float actionTop = 0;
};

// Control sizes pass through `side` and never drop below minimumSize, while margins and gaps only
// scale. At scale 1 with no minimum, a 1280 x 720 area gives stickTop = 720 - 30 - 48 - 170 = 472,
// and the room between the sticks runs from 202 to 1078.
ControlPlan planControls(int width, int height, float minimumSize) {
    ControlPlan p;
    const float s = canvasScale({static_cast<float>(width), static_cast<float>(height)});
    p.w = static_cast<float>(width);
    p.h = static_cast<float>(height);
    const auto side = [&](float reference) { return std::max(reference * s, minimumSize); };
    p.margin = 24 * s;
    p.gap = 8 * s;
    p.stick = side(170);
    p.key = side(60);
    p.action = side(62);
    p.pedal = side(110);
    p.stripW = side(42);
    p.stripH = side(30);
    p.fold = side(72);
    p.stickTop = p.h - p.stripH - 2 * p.margin - p.stick;
    p.keyTop = p.h - p.stripH - 3 * p.margin - p.stick - p.key;
    p.right = p.w - p.margin;
    p.leftEdge = p.margin + p.stick + p.gap;
    p.rightEdge = p.right - p.stick - p.gap;
    // n buttons need n * action + (n - 1) * gap pixels, hence the extra gap in the sum. A room of
    // 876 pixels gives 884 / 70 = 12, cut to 8; 420 pixels would give 6. The lower bound of 1
    // keeps the next division valid when the sticks leave no room.
    p.perRow = std::clamp(static_cast<int>((p.rightEdge - p.leftEdge + p.gap) / (p.action + p.gap)),
                          1, kActionButtons);
    // Rounds up: 8 buttons at 6 a row take (8 + 5) / 6 = 2 rows.
    const int actionRows = (kActionButtons + p.perRow - 1) / p.perRow;
    p.actionTop = p.h - p.stripH - 2 * p.margin - static_cast<float>(actionRows) * p.action -
                  static_cast<float>(actionRows - 1) * p.gap;
    return p;
}

/// The strip runs right of its fold button, flush with the bottom edge; when the row is full
/// it goes on in rows above the action buttons, between the sticks.
Rect stripRect(const ControlPlan& p, int column) {
    for (int row = 0;; ++row) {
        const float top =
            row == 0 ? p.h - p.stripH : p.actionTop - static_cast<float>(row) * (p.stripH + p.gap);
        const float from = row == 0 ? p.margin * 0.5f + p.fold + p.gap : p.leftEdge;
        const float end = row == 0 ? p.w - p.margin * 0.5f : p.rightEdge;
        // Counting at least one per row makes `column` shrink on each pass, so the loop ends even
        // on a very narrow screen. At scale 1 and 1280 pixels the first row runs from 92 to 1268
        // and fits 1184 / 50 = 23, enough for the 19 debug controls.
        const int fits = std::max(1, static_cast<int>((end - from + p.gap) / (p.stripW + p.gap)));
        if (column < fits) {
            return {from + static_cast<float>(column) * (p.stripW + p.gap), top, p.stripW,
                    p.stripH};
        }
        column -= fits;
    }
}

/// Between the sticks, in as many rows as the width needs.
Rect actionRect(const ControlPlan& p, int button) {
    const int column = button % p.perRow, row = button / p.perRow;
    // A partly filled last row is centred by its own count: at 6 a row, button 7 is column 1 of
    // row 1, which is 2 buttons wide. Row 0 is the lowest.
    const int inRow = std::min(p.perRow, kActionButtons - row * p.perRow);
    const float rowWidth = static_cast<float>(inRow) * (p.action + p.gap) - p.gap;
    return {(p.leftEdge + p.rightEdge) * 0.5f - rowWidth * 0.5f +
                static_cast<float>(column) * (p.action + p.gap),
            p.h - p.stripH - 2 * p.margin - p.action - static_cast<float>(row) * (p.action + p.gap),
            p.action, p.action};
}

/// The control's place; `button` and `strip` count the action buttons and the debug strip's
/// controls placed so far.
Rect placeOf(const OnScreenControl& c, const ControlPlan& p, int& button, int& strip) {
    switch (c.kind) {
    case Kind::Stick:
        return c.name == "Horizontal" ? Rect{p.margin, p.stickTop, p.stick, p.stick}
                                      : Rect{p.right - p.stick, p.stickTop, p.stick, p.stick};
    case Kind::Fold:
        return {p.margin * 0.5f, p.h - p.stripH, p.fold, p.stripH}; // Level with the strip.
    case Kind::Button:
    case Kind::Axis:
    case Kind::Key:
        break;
    }
    // Tested before the pedal and Q/E branches, so that the strip's own keys and axes take strip
    // slots. The counters advance whether or not a control is showing, which keeps its slot fixed
    // as controls come and go.
    if (c.debug) {
        return stripRect(p, strip++);
    }
    if (c.shows == OnScreenControl::Shows::Driving) {
        // Where the dash stick is on foot, the throttle outermost, under the right thumb.
        const float edge = p.right - (c.value < 0 ? p.pedal + p.gap : 0.0f);
        return {edge - p.pedal, p.stickTop + p.stick - p.pedal, p.pedal, p.pedal};
    }
    if (c.kind == Kind::Key) {
        const float edge = p.right - (c.name == "Q" ? p.key + p.gap : 0.0f);
        return {edge - p.key, p.keyTop, p.key, p.key};
    }
    return actionRect(p, button++);
}

} // namespace

ControlsSituation OnScreenControls::situationOf(const Runtime& runtime) {
    const SceneObject* player = runtime.findWithTag("Player");
    const Interface* ui = runtime.findService<Interface>();
    const AdNetworks* ads = runtime.findService<AdNetworks>();
    const ImmediateGui* gui = runtime.findService<ImmediateGui>();
    ControlsSituation s;
    // A missing interface or advertisement service counts as nothing covering the screen; a
    // missing player hides the controls whatever else is up.
    s.shown = player != nullptr && !(ui && ui->panelShown()) && !(ads && ads->topOverlay());
    s.driving = player != nullptr && player->getComponent<RaycastVehicle>() != nullptr;
    s.panelOpen = gui && std::any_of(gui->lastPass().begin(), gui->lastPass().end(),
                                     [](const GuiControl& g) { return g.fold && g.on; });
    return s;
}

// Order matters twice: layout hands out button and strip slots in list order, and press gives a
// point to the first active control that contains it. Entries stay OnFoot unless `shows` is set,
// so the Debug fold and its strip also go while driving or with the action panel open.
OnScreenControls::OnScreenControls() {
    // Screen-up on the movement stick walks forward (+Vertical); on the dash stick it rolls
    // forward, which the character reads as a negative "DashVertical".
    controls_.push_back(stick("Move", "Horizontal", "Vertical", +1));
    controls_.back().shows = OnScreenControl::Shows::Always;
    controls_.push_back(stick("Dash", "DashHorizontal", "DashVertical", -1));
    for (const auto& [label, name] : {std::pair{"Jump", "Jump"},
                                      {"Atk L", "AttackL"},
                                      {"Atk R", "AttackR"},
                                      {"Cast L", "CastL"},
                                      {"Cast R", "CastR"},
                                      {"Aim", "Aiming"},
                                      {"Shield", "Shield"},
                                      {"Unarm", "Unarmed"}}) {
        controls_.push_back(make(Kind::Button, label, name));
    }
    controls_.push_back(make(Kind::Key, "Q", "Q"));
    controls_.push_back(make(Kind::Key, "E", "E"));
    for (auto [label, value] : {std::pair{"Brake", -1.0f}, {"Gas", 1.0f}}) {
        OnScreenControl pedal = make(Kind::Axis, label, "Vertical", value);
        pedal.shows = OnScreenControl::Shows::Driving;
        controls_.push_back(pedal);
    }
    controls_.push_back(make(Kind::Fold, "Debug", ""));
    controls_.push_back(make(Kind::Button, "Hit", "LightHit", 1, true));
    controls_.push_back(make(Kind::Button, "Death", "Death", 1, true));
    controls_.push_back(make(Kind::Axis, "TB-", "TargetBlock", -1, true));
    controls_.push_back(make(Kind::Axis, "TB+", "TargetBlock", +1, true));
    controls_.push_back(make(Kind::Axis, "Sw Up", "SwitchUpDown", +1, true));
    controls_.push_back(make(Kind::Axis, "Sw Dn", "SwitchUpDown", -1, true));
    controls_.push_back(make(Kind::Axis, "Sw Lt", "SwitchLeftRight", -1, true));
    controls_.push_back(make(Kind::Axis, "Sw Rt", "SwitchLeftRight", +1, true));
    for (const auto& [label, key] : {std::pair{"T", "T"},
                                     {"P", "P"},
                                     {"I", "I"},
                                     {"L", "L"},
                                     {"Shift", "LeftShift"},
                                     {"Left", "Left"},
                                     {"Right", "Right"},
                                     {"Up", "Up"},
                                     {"Down", "Down"},
                                     {"B", "B"},
                                     {"N", "N"}}) {
        controls_.push_back(make(Kind::Key, label, key, 1, true));
    }
    layout(1280, 720, 0);
}

// The inner call sets every rectangle afresh from the origin, so the offset is added once and
// repeated layouts do not drift.
void OnScreenControls::layout(const Rect& area, float minimumSize) {
    layout(static_cast<int>(area.width), static_cast<int>(area.height), minimumSize);
    for (OnScreenControl& c : controls_) {
        c.rect.x += area.x;
        c.rect.y += area.y;
    }
}

void OnScreenControls::layout(int width, int height, float minimumSize) {
    // Planned on the 1280 x 720 reference screen and scaled as the interface's canvas is;
    // each control keeps at least `minimumSize` pixels a side, so a finger can hit it on a
    // small screen. The movement stick holds the lower left corner, the dash stick the lower
    // right with the camera swings above it (the pedals take its place while driving), the
    // action buttons the lower middle; all keep clear of the pause button and the countdown
    // along the top edge.
    const ControlPlan plan = planControls(width, height, minimumSize);
    int button = 0, strip = 0;
    for (OnScreenControl& c : controls_) {
        c.rect = placeOf(c, plan, button, strip);
    }
}

// The pointer refers into controls_, so the caller sees later changes to the control and must not
// keep it longer than this object.
const OnScreenControl* OnScreenControls::find(const std::string& label) const {
    const auto it = std::find_if(controls_.begin(), controls_.end(),
                                 [&](const OnScreenControl& c) { return c.label == label; });
    return it == controls_.end() ? nullptr : &*it;
}

void OnScreenControls::follow(const ControlsSituation& situation) {
    if (!(situation == situation_)) {
        situation_ = situation;
        releaseInactive();
    }
}

bool OnScreenControls::active(const OnScreenControl& c) const {
    if (!situation_.shown || (c.debug && !debugOpen_)) {
        return false;
    }
    switch (c.shows) {
    case OnScreenControl::Shows::Always:
        return true;
    case OnScreenControl::Shows::OnFoot:
        return !situation_.driving && !situation_.panelOpen;
    case OnScreenControl::Shows::Driving:
        return situation_.driving;
    }
    return false;
}

// Erasing the grab also ends the pointer's hold: its later moves and release find no entry and do
// nothing until it presses again.
void OnScreenControls::releaseInactive() {
    for (auto it = grabs_.begin(); it != grabs_.end();) {
        OnScreenControl& c = controls_[it->second];
        if (active(c)) {
            ++it;
            continue;
        }
        c.held = false;
        c.stick = {};
        it = grabs_.erase(it);
    }
}

// Runs for the press and for each move. The deflection is measured from the stick's centre, not
// from where the finger landed, so a press off centre steers at once.
void OnScreenControls::grab(OnScreenControl& c, Vector2 point) {
    if (c.kind == Kind::Stick) {
        const float radius = c.rect.width * 0.5f;
        const Vector2 centre{c.rect.x + radius, c.rect.y + radius};
        Vector2 d = (point - centre) * (1.0f / radius);
        const float m = d.magnitude();
        // Limits the deflection to the unit circle but keeps its direction: on a 170-pixel stick,
        // a finger 170 pixels right of centre gives (2, 0), shortened to (1, 0).
        if (m > 1) {
            d = d * (1.0f / m);
        }
        c.stick = d;
    }
    c.held = true;
}

bool OnScreenControls::press(std::int64_t pointer, Vector2 point) {
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        OnScreenControl& c = controls_[i];
        if (!active(c) || !c.rect.contains(point)) {
            continue;
        }
        // The fold only toggles: it takes no grab and is never held, but the press still counts as
        // used.
        if (c.kind == Kind::Fold) {
            debugOpen_ = !debugOpen_;
            return true;
        }
        grabs_[pointer] = i;
        grab(c, point);
        return true;
    }
    return false;
}

// The rectangle is not tested here, so a control stays held when the finger slides off it.
void OnScreenControls::move(std::int64_t pointer, Vector2 point) {
    if (const auto it = grabs_.find(pointer); it != grabs_.end()) {
        grab(controls_[it->second], point);
    }
}

void OnScreenControls::release(std::int64_t pointer) {
    if (const auto it = grabs_.find(pointer); it != grabs_.end()) {
        OnScreenControl& c = controls_[it->second];
        // This pointer's entry must go before the search, or the search would find it and the
        // control would stay held. With two fingers on one control, the first to lift leaves it
        // held and the last one clears it.
        grabs_.erase(it);
        const bool stillHeld = std::any_of(grabs_.begin(), grabs_.end(), [&](const auto& g) {
            return &controls_[g.second] == &c;
        });
        if (!stillHeld) {
            c.held = false;
            c.stick = {};
        }
    }
}

void OnScreenControls::fill(InputSample& out) const {
    // Several sources may write one axis; the value furthest from zero stays, including one
    // already in `out`. On a tie the earlier one wins, so Brake and Gas held together without the
    // stick give -1, Brake being first in the list.
    const auto setAxis = [&](const std::string& name, float v) {
        float& a = out.axes[name];
        if (std::abs(v) > std::abs(a)) {
            a = v;
        }
    };
    for (const OnScreenControl& c : controls_) {
        if (!c.held) {
            continue;
        }
        switch (c.kind) {
        case Kind::Stick:
            setAxis(c.name, c.stick.x);
            // y grows downward on the screen, so it is negated before the stick's own sign
            // applies: half up is y = -0.5, which gives Vertical +0.5 but DashVertical -0.5.
            setAxis(c.axisY, -c.stick.y * c.value);
            break;
        case Kind::Button:
            out.buttons.insert(c.name);
            break;
        case Kind::Key:
            out.keys.insert(c.name);
            break;
        case Kind::Axis:
            setAxis(c.name, c.value);
            break;
        case Kind::Fold:
            break;
        }
    }
}

} // namespace canopy

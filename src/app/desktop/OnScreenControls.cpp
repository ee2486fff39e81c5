#include "app/desktop/OnScreenControls.hpp"

#include "platform/ui/CanvasLayout.hpp"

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

} // namespace

OnScreenControls::OnScreenControls() {
    // Screen-up on the movement stick walks forward (+Vertical); on the dash stick it rolls
    // forward, which the character reads as a negative "DashVertical".
    controls_.push_back(stick("Move", "Horizontal", "Vertical", +1));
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
        pedal.pedal = true;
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
    // right with the camera swings above it, the action buttons the lower middle; all keep
    // clear of the pause button and the countdown along the top edge.
    //
    // The character's action panel is drawn at fixed pixels whatever the screen: its weapon
    // block at x 1000 to 1205 from y 260 down to 710 and its gesture rows from x 585 along
    // the bottom (y 650 to 710). Where the right-hand group would reach into the weapon block
    // it moves left of it, and the debug strip's rows end short of the blocks at their height.
    constexpr Rect kWeaponBlock{1000, 260, 205, 450};
    constexpr Rect kGestureBlock{585, 650, 415, 60};
    const float s = canvasScale({static_cast<float>(width), static_cast<float>(height)});
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    const auto side = [&](float reference) { return std::max(reference * s, minimumSize); };
    const float margin = 24 * s, gap = 8 * s;
    const float stick = side(170), key = side(60), action = side(62), pedal = side(72);
    const float stripW = side(42), stripH = side(30), fold = side(72);
    const float stickTop = h - stripH - 2 * margin - stick;
    const float keyTop = h - stripH - 3 * margin - stick - key;
    float right = w - margin; // The right-hand group's right edge.
    if (overlaps(Rect{right - stick, keyTop, stick, h - stripH - 2 * margin - keyTop},
                 kWeaponBlock)) {
        right = kWeaponBlock.x - gap;
    }
    int button = 0, strip = 0;
    constexpr int kActionButtons = 8;
    const float leftEdge = margin + stick + gap, rightEdge = right - stick - gap;
    const float between = rightEdge - leftEdge;
    const int perRow =
        std::clamp(static_cast<int>((between + gap) / (action + gap)), 1, kActionButtons);
    const int actionRows = (kActionButtons + perRow - 1) / perRow;
    const float actionTop = h - stripH - 2 * margin - static_cast<float>(actionRows) * action -
                            static_cast<float>(actionRows - 1) * gap;
    for (OnScreenControl& c : controls_) {
        switch (c.kind) {
        case Kind::Stick:
            c.rect = c.name == "Horizontal" ? Rect{margin, stickTop, stick, stick}
                                            : Rect{right - stick, stickTop, stick, stick};
            break;
        case Kind::Button:
        case Kind::Axis:
        case Kind::Key:
            if (c.debug) {
                // The strip runs right of its fold button, flush with the bottom edge; when
                // the row is full it goes on in rows above the action buttons, between the
                // sticks. A row that reaches the height of one of the panel's blocks ends
                // short of it.
                const auto rowEnd = [&](float top, float limit) {
                    float end = std::min(w - margin * 0.5f, limit);
                    for (const Rect& block : {kGestureBlock, kWeaponBlock}) {
                        if (top < block.y + block.height && top + stripH > block.y) {
                            end = std::min(end, block.x - gap);
                        }
                    }
                    return end;
                };
                int column = strip++;
                for (int row = 0;; ++row) {
                    const float top = row == 0
                                          ? h - stripH
                                          : actionTop - static_cast<float>(row) * (stripH + gap);
                    const float from = row == 0 ? margin * 0.5f + fold + gap : leftEdge;
                    const float end = rowEnd(top, row == 0 ? w : rightEdge);
                    const int fits =
                        std::max(1, static_cast<int>((end - from + gap) / (stripW + gap)));
                    if (column < fits) {
                        c.rect = {from + static_cast<float>(column) * (stripW + gap), top, stripW,
                                  stripH};
                        break;
                    }
                    column -= fits;
                }
            } else if (c.pedal) {
                // Above the camera keys on the right, the throttle outermost.
                const float edge = right - (c.value < 0 ? pedal + gap : 0.0f);
                c.rect = {edge - pedal, keyTop - gap - pedal, pedal, pedal};
            } else if (c.kind == Kind::Key) {
                const float edge = right - (c.name == "Q" ? key + gap : 0.0f);
                c.rect = {edge - key, keyTop, key, key};
            } else {
                // Between the sticks, in as many rows as the width needs.
                const int column = button % perRow, row = button / perRow;
                const int inRow = std::min(perRow, kActionButtons - row * perRow);
                ++button;
                const float rowWidth = static_cast<float>(inRow) * (action + gap) - gap;
                c.rect = {(leftEdge + rightEdge) * 0.5f - rowWidth * 0.5f +
                              static_cast<float>(column) * (action + gap),
                          h - stripH - 2 * margin - action -
                              static_cast<float>(row) * (action + gap),
                          action, action};
            }
            break;
        case Kind::Fold:
            c.rect = {margin * 0.5f, h - stripH, fold, stripH}; // Level with the strip.
            break;
        }
    }
}

const OnScreenControl* OnScreenControls::find(const std::string& label) const {
    const auto it = std::find_if(controls_.begin(), controls_.end(),
                                 [&](const OnScreenControl& c) { return c.label == label; });
    return it == controls_.end() ? nullptr : &*it;
}

void OnScreenControls::setShown(bool shown) {
    shown_ = shown;
    releaseInactive();
}

void OnScreenControls::setDriving(bool driving) {
    driving_ = driving;
    releaseInactive();
}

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

void OnScreenControls::grab(OnScreenControl& c, Vector2 point) {
    if (c.kind == Kind::Stick) {
        const float radius = c.rect.width * 0.5f;
        const Vector2 centre{c.rect.x + radius, c.rect.y + radius};
        Vector2 d = (point - centre) * (1.0f / radius);
        const float m = d.magnitude();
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

void OnScreenControls::move(std::int64_t pointer, Vector2 point) {
    if (const auto it = grabs_.find(pointer); it != grabs_.end()) {
        grab(controls_[it->second], point);
    }
}

void OnScreenControls::release(std::int64_t pointer) {
    if (const auto it = grabs_.find(pointer); it != grabs_.end()) {
        OnScreenControl& c = controls_[it->second];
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

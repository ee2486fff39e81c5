#include "app/PointerRelay.hpp"

#include "platform/ads/AdNetworks.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/ui/ImmediateGui.hpp"
#include "platform/ui/Interface.hpp"

namespace canopy {

namespace {

/// While an advertisement is up it takes the press (its close control closes it), as in the
/// window; false when none is up.
bool pressAdvertisement(Runtime& runtime, Vector2 p, const Interface* ui) {
    AdNetworks* ads = runtime.findService<AdNetworks>();
    return ads && ui && ads->pressOverlay(p, ui->safeArea());
}

/// Presses the topmost pressable control of the last pass under `p` (the last drawn is on
/// top); false when none is there.
bool pressGui(Runtime& runtime, Vector2 p) {
    ImmediateGui* gui = runtime.findService<ImmediateGui>();
    if (!gui) {
        return false;
    }
    const std::vector<GuiControl>& pass = gui->lastPass();
    for (auto it = pass.rbegin(); it != pass.rend(); ++it) {
        if (!it->rect.contains(p)) {
            continue;
        }
        if (it->kind == GuiControlKind::Button || it->kind == GuiControlKind::Toggle) {
            gui->queuePress(it->label);
            return true;
        }
        if (it->kind == GuiControlKind::Slider) {
            gui->queueClick(p);
            return true;
        }
    }
    return false;
}

} // namespace

void PointerRelay::forward(const InputSample& held) {
    const bool down = held.pointer && held.pointerButtons[0];
    const Vector2 p = held.pointer.value_or(last_);
    Interface* ui = runtime_.findService<Interface>();
    if (down && !down_) {
        onGui_ = pressAdvertisement(runtime_, p, ui) || pressGui(runtime_, p);
        if (!onGui_ && ui) {
            ui->pointerDown(kBotFinger, p);
        }
    } else if (down && (p.x != last_.x || p.y != last_.y) && !onGui_ && ui) {
        ui->pointerMove(kBotFinger, p);
    } else if (!down && down_ && !onGui_ && ui) {
        ui->pointerUp(kBotFinger, p);
    }
    down_ = down;
    last_ = p;
}

} // namespace canopy

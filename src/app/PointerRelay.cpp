/*
 * Turns the pointer held in successive input samples into press, move and release calls. Each
 * sample is compared with the state kept from the one before. A press taken by an advertisement or
 * the immediate-mode controls is withheld from the widgets until its release.
 */
#include "app/PointerRelay.hpp"

#include "platform/ads/AdNetworks.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/ui/ImmediateGui.hpp"
#include "platform/ui/Interface.hpp"

namespace canopy {

bool PointerRelay::pressOverWidgets(Runtime& runtime, std::int64_t pointer, Vector2 point) {
    const Interface* ui = runtime.findService<Interface>();
    if (AdNetworks* ads = runtime.findService<AdNetworks>();
        ads && ui && ads->pressOverlay(point, ui->safeArea())) {
        return true;
    }
    ImmediateGui* gui = runtime.findService<ImmediateGui>();
    return gui && gui->pointerDown(pointer, point);
}

void PointerRelay::forward(const InputSample& held) {
    const bool down = held.pointer && held.pointerButtons[0];
    // A sample without a pointer reuses the last position, so the release lands where the pointer
    // was last held.
    const Vector2 p = held.pointer.value_or(last_);
    Interface* ui = runtime_.findService<Interface>();
    ImmediateGui* gui = runtime_.findService<ImmediateGui>();
    if (down && !down_) {
        onGui_ = pressOverWidgets(runtime_, kBotFinger, p);
        if (!onGui_ && ui) {
            ui->pointerDown(kBotFinger, p);
        }
    } else if (down && (p.x != last_.x || p.y != last_.y)) {
        // Moves reach the immediate-mode controls even when the press went to the widgets.
        if (gui) {
            gui->pointerMove(kBotFinger, p);
        }
        if (!onGui_ && ui) {
            ui->pointerMove(kBotFinger, p);
        }
    } else if (!down && down_) {
        if (gui) {
            gui->pointerUp(kBotFinger);
        }
        if (!onGui_ && ui) {
            ui->pointerUp(kBotFinger, p);
        }
    }
    down_ = down;
    last_ = p;
}

} // namespace canopy

#include "app/autoplay/WeaponDraw.hpp"

#include "app/autoplay/Gestures.hpp"

#include <array>
#include <optional>
#include <string_view>

namespace canopy::autoplay {

namespace {

/// The character's weapon objects, shown while that weapon is in hand.
constexpr std::array<std::string_view, 3> kWeapons = {
    "PlayerHolder/Player/Weapons/Knife",
    "PlayerHolder/Player/Weapons/Sword",
    "PlayerHolder/Player/Weapons/Spear",
};
constexpr std::string_view kWeaponButton = "Hud/Weapon";
/// A draw shows its weapon about 0.3 s after the press (later while a lock or a sheath runs):
/// the bot watches this long before it tries again.
constexpr double kDrawSeconds = 2.0;

std::optional<SeenWidget> weaponButton(const PlayerView& view) {
    for (const SeenWidget& w : view.widgetsAt(kWeaponButton)) {
        if (w.kind == SeenWidgetKind::Button && w.interactable) {
            return w;
        }
    }
    return std::nullopt;
}

} // namespace

bool WeaponDraw::armed(const PlayerView& view) {
    for (const std::string_view path : kWeapons) {
        if (view.object(path)) {
            return true;
        }
    }
    return false;
}

bool WeaponDraw::draw(const PlayerView& view, BotInput& input) {
    if (armed(view)) {
        wait_ = 0;
        tries_ = 0;
        return false;
    }
    input.steer(0, 0);
    if (wait_ > 0) {
        --wait_;
        return true;
    }
    // The button steps through the owned weapons and then puts them away, so it is tapped
    // once; should that bring nothing, the cycling axis draws the next weapon in the hand.
    const auto button = weaponButton(view);
    if (tries_ == 0 && button) {
        tapWidget(input, *button);
    } else {
        input.cycleWeapon(1);
    }
    ++tries_;
    wait_ = static_cast<int>(kDrawSeconds / frameTime_);
    return true;
}

} // namespace canopy::autoplay

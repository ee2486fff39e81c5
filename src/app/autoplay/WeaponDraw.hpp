#pragma once
// Drawing a weapon when the hands are empty, as a player does: a tap on the on-screen weapon
// button, or the weapon cycling of the touch controls when that button is not shown or its tap
// brought nothing. Whether a weapon is in hand is what the player sees of it: one of the
// character's weapon objects shows. Depends on BotInput, Gestures and PlayerView.

#include "app/PlayerView.hpp"
#include "app/autoplay/BotInput.hpp"

namespace canopy::autoplay {

class WeaponDraw {
public:
    /// `frameTime` is the unscaled seconds of a frame.
    explicit WeaponDraw(double frameTime) : frameTime_(frameTime) {}

    /// True when one of the character's weapon objects shows.
    static bool armed(const PlayerView& view);

    /// One frame towards a weapon in hand: true while the bot is still drawing (it stands
    /// still and does nothing else), false once a weapon shows.
    bool draw(const PlayerView& view, BotInput& input);

private:
    double frameTime_;
    int wait_ = 0;  // Frames left to watch the last attempt take.
    int tries_ = 0; // Attempts since a weapon last showed.
};

} // namespace canopy::autoplay

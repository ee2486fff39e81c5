#pragma once
// The bot's way through the menus to each level and out of it, one look at a time: an
// advertisement's close control whenever one is up, Play on the title screen, Play in the hub,
// the level's button in the row (dragged into view), Start on the objective panel, and Next on
// the completion panel; or, when the cash covers a weapon it does not own, Menu there, Shop in
// the hub, that weapon's Buy and then a Play in the shop, which leads to the level selection.
// A conversation's Next is not the walker's: the bot taps it and listens to the end. Depends on
// BotInput, Gestures, Shopper and PlayerView.

#include "app/PlayerView.hpp"
#include "app/autoplay/BotInput.hpp"
#include "app/autoplay/Shopper.hpp"

namespace canopy::autoplay {

/// What one look at the menus came to.
enum class MenuStep {
    None,         // No menu wants a tap: the level (if any) is the bot's to play.
    Tapped,       // A tap (or a drag) is under way; look again once it has taken.
    LevelStarted, // Start on the objective panel: the level begins.
    Leaving,      // Next or Menu tapped on the completion panel: the level is over.
};

class MenuWalker {
public:
    /// Looks at the screen once, on the way to `level` (1 to 10), and taps what leads there.
    /// A level counts as left only once its completion panel has gone after a tap on its Next
    /// or Menu (a tap something drawn over the button took is made again): then `level` moves
    /// on to the next, once.
    MenuStep walk(const PlayerView& view, BotInput& input, int& level);

    /// A saved game: the cash is not known, so the first visit to the hub opens the shop to
    /// read it before any level.
    void playsSavedGame() { shopper_.forgetCash(); }
    const Shopper& shopper() const { return shopper_; }

private:
    MenuStep leaveCompletion(const PlayerView& view, BotInput& input);
    MenuStep hubMenu(const PlayerView& view, BotInput& input);
    MenuStep shop(const PlayerView& view, BotInput& input);
    MenuStep levelRow(const PlayerView& view, BotInput& input, int level);

    Shopper shopper_;
    bool toShop_ = false;  // Left a level by Menu to buy a weapon, or to read the cash.
    bool leaving_ = false; // Tapped to leave the completion panel, which has not gone yet.
};

} // namespace canopy::autoplay

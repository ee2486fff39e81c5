#pragma once
// The bot's way through the menus to each level and out of it, one look at a time: an
// advertisement's close control whenever one is up, Play on the title screen, Play in the hub, the
// level's button in the row (dragged into view), Start on the objective panel, and Next on the
// completion panel. A shown Next (a conversation's line) is tapped too. Depends on BotInput,
// Gestures and PlayerView.

#include "app/PlayerView.hpp"
#include "app/autoplay/BotInput.hpp"

namespace canopy::autoplay {

/// What one look at the menus came to.
enum class MenuStep {
    None,         // No menu wants a tap: the level (if any) is the bot's to play.
    Tapped,       // A tap (or a drag) is under way; look again once it has taken.
    LevelStarted, // Start on the objective panel: the level begins.
    LevelLeft,    // Left the completion panel: on to the next level.
};

class MenuWalker {
public:
    /// Looks at the screen once, on the way to `level` (1 to 10), and taps what leads there.
    MenuStep walk(const PlayerView& view, BotInput& input, int level);

private:
    MenuStep levelRow(const PlayerView& view, BotInput& input, int level);
};

} // namespace canopy::autoplay

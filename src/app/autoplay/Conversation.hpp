#pragma once
// A conversation as a player meets it: a panel with a line and its Next button, which the
// player taps through, and the talker's step, done once its panel has shown and closed again.
// Depends on PlayerView.

#include "app/PlayerView.hpp"

#include <optional>
#include <string_view>

namespace canopy::autoplay {

/// The Next button of a shown conversation panel (`.../Convo/Next`), when it takes a press.
std::optional<SeenWidget> conversationNext(const PlayerView& view);

/// Follows one talker's conversation.
class Listener {
public:
    /// True once the panel under the talker at `talkerPath` has shown and then closed.
    bool over(const PlayerView& view, std::string_view talkerPath);
    void reset() { heard_ = false; }

private:
    bool heard_ = false;
};

} // namespace canopy::autoplay

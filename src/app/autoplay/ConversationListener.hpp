#pragma once
// A conversation as a player meets it: a panel with a line and its Next button, which the
// player taps through, and the talker's step, done once its panel has shown and closed again.
// Depends on PlayerView.

#include "app/PlayerView.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace canopy::autoplay {

/// The Next button of a shown conversation panel (`.../Convo/Next`), when it takes a press.
std::optional<SeenWidget> conversationNext(const PlayerView& view);

/// Follows one talker's conversation.
class ConversationListener {
public:
    /// A line was tapped on: `next` is the panel's Next button.
    void heard(const SeenWidget& next);
    /// True once a line of the talker at `talkerPath` was tapped on and its panel has closed.
    bool over(const PlayerView& view, std::string_view talkerPath) const;
    void reset() { talker_.clear(); }

private:
    std::string talker_; // The talker whose line was tapped on last.
};

} // namespace canopy::autoplay

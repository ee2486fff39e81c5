#pragma once
// Small readings of what PlayerView shows, shared by the bot's behaviours: whether a widget
// shows, its takeable button, the number a text reads, the flat distance between two places.
// Depends on PlayerView.

#include "app/PlayerView.hpp"

#include <optional>
#include <string_view>

namespace canopy::autoplay {

/// True while any widget of the object at `path` shows.
bool shown(const PlayerView& view, std::string_view path);
/// The shown button at `path` that takes a press; empty when there is none.
std::optional<SeenWidget> buttonAt(const PlayerView& view, std::string_view path);
/// The digits of a text as a number (" 850" as 850); empty without any.
std::optional<int> numberIn(std::string_view text);
/// The distance between two places over the ground, heights left out.
float flatDistance(Vector3 a, Vector3 b);

} // namespace canopy::autoplay

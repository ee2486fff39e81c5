#pragma once
// The objective counter lines as the screen shows them ("2 / 4"): what each reads and
// whether the task they count is done. Depends on PlayerView.

#include "app/PlayerView.hpp"

#include <optional>
#include <string_view>

namespace canopy::autoplay {

struct CounterLine {
    int count = 0;
    int total = 0;
};

/// The counter line of the text widget at `path`; empty when it does not show or does not
/// read as one.
std::optional<CounterLine> counterLine(const PlayerView& view, std::string_view path);
/// Every counter line shown (trees, stones, enemies) reads its total.
bool countersFull(const PlayerView& view);

} // namespace canopy::autoplay

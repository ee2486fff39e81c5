/*
 * Reads "count / total" texts from the HUD and tells whether a shown counter still falls short of
 * its total.
 */
#include "app/autoplay/Counters.hpp"

#include <charconv>
#include <string>

namespace canopy::autoplay {

namespace {

constexpr std::string_view kLines[] = {"Hud/TreeCounter/Text", "Hud/StoneCounter/Text",
                                       "Hud/EnemyCounter/Text"};

// The whole text must be a number: "12a" and an empty text give nothing, as does a value too large
// for an int.
std::optional<int> number(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

// The first text widget at the path decides; "3 / 10" gives 3 and 10.
std::optional<CounterLine> counterLine(const PlayerView& view, std::string_view path) {
    for (const SeenWidget& w : view.widgetsAt(path)) {
        if (w.kind != SeenWidgetKind::Text) {
            continue;
        }
        const std::string_view text = w.text;
        const std::size_t slash = text.find(" / ");
        if (slash == std::string_view::npos) {
            return std::nullopt;
        }
        const auto count = number(text.substr(0, slash));
        const auto total = number(text.substr(slash + 3));
        if (!count || !total) {
            return std::nullopt;
        }
        return CounterLine{*count, *total};
    }
    return std::nullopt;
}

// A counter that is absent or unreadable does not hold this back, so the answer is also true when
// none shows.
bool countersFull(const PlayerView& view) {
    for (const std::string_view path : kLines) {
        if (const auto line = counterLine(view, path); line && line->count < line->total) {
            return false;
        }
    }
    return true;
}

} // namespace canopy::autoplay

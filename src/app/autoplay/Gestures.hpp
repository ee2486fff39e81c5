#pragma once
// A player's finger on what PlayerView shows: a tap at the centre of a widget as laid out or
// of a control the action panel drew, and dragging a scroll row until a button is in view.
// Each gesture goes through BotInput's finger, so the pointer path hit-tests it. Depends on
// BotInput and PlayerView.

#include "app/PlayerView.hpp"
#include "app/autoplay/BotInput.hpp"

#include <string_view>

namespace canopy::autoplay {

Vector2 centreOf(const Rect& rect);

/// Taps the centre of the widget's laid-out rectangle.
void tapWidget(BotInput& input, const SeenWidget& widget);
/// Taps the first control of the last immediate-mode pass labelled `label`; false (and
/// nothing tapped) when the pass did not draw it.
bool tapGui(BotInput& input, const PlayerView& view, std::string_view label);

enum class ScrollStep {
    InView,   // The button is wholly inside the row: tap it.
    Dragging, // A drag was started (or one is under way): look again when the finger is idle.
    NoRow,    // No row is shown at that path.
};

/// Which way a row is dragged when the button is nowhere in sight: towards its end (the later
/// levels) or its start.
enum class ScrollToward { End, Start };

/// One step of bringing the button labelled `label` wholly into the scroll row at `rowPath`:
/// partly shown, the row is dragged by what is missing; not shown, by most of the row's width
/// in the direction given.
ScrollStep bringIntoView(BotInput& input, const PlayerView& view, std::string_view rowPath,
                         std::string_view label, ScrollToward toward);

} // namespace canopy::autoplay

/*
 * Picks the pressable Next button from the view and judges over successive views when a talk has
 * ended.
 */
#include "app/autoplay/Conversation.hpp"

#include <string>

namespace canopy::autoplay {

namespace {

constexpr std::string_view kNext = "/Convo/Next";

} // namespace

std::optional<SeenWidget> conversationNext(const PlayerView& view) {
    for (const SeenWidget& w : view.widgets()) {
        if (w.kind == SeenWidgetKind::Button && w.interactable && w.path.ends_with(kNext)) {
            return w;
        }
    }
    return std::nullopt;
}

bool Listener::over(const PlayerView& view, std::string_view talkerPath) {
    const bool talking = !view.widgetsAt(std::string(talkerPath) + "/Convo").empty();
    if (talking) {
        heard_ = true;
    }
    // Before a first sighting an absent panel gives false; afterwards it gives true until reset(),
    // whichever talker is asked about.
    return heard_ && !talking;
}

} // namespace canopy::autoplay

/*
 * Finds the pressable Next button, whose path, once given to heard(), fixes the talker whose
 * closed panel over() then looks for.
 */
#include "app/autoplay/ConversationListener.hpp"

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

void ConversationListener::heard(const SeenWidget& next) {
    if (next.path.ends_with(kNext)) {
        // Dropping the suffix leaves the talker's path: "A/B/Convo/Next" gives "A/B".
        talker_ = next.path.substr(0, next.path.size() - kNext.size());
    }
}

bool ConversationListener::over(const PlayerView& view, std::string_view talkerPath) const {
    // Without the empty check, an empty talkerPath would match before any tap.
    return !talker_.empty() && talker_ == talkerPath && view.widgetsAt(talker_ + "/Convo").empty();
}

} // namespace canopy::autoplay

#include "app/autoplay/MenuWalker.hpp"

#include "app/autoplay/Gestures.hpp"

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace canopy::autoplay {

namespace {

constexpr std::string_view kCompletePanel = "GameManager/Complete/Title";
constexpr std::string_view kCompleteNext = "GameManager/Complete/Next";
constexpr std::string_view kObjectiveStart = "GameManager/Objective/Start";
constexpr std::string_view kTitlePlay = "Menu/Play";
constexpr std::string_view kHubPlay = "Hub/MainMenu/Play";
constexpr std::string_view kRow = "Hub/LevelSelection/Row";

bool shown(const PlayerView& view, std::string_view path) {
    return !view.widgetsAt(path).empty();
}

std::optional<SeenWidget> buttonAt(const PlayerView& view, std::string_view path) {
    for (const SeenWidget& w : view.widgetsAt(path)) {
        if (w.kind == SeenWidgetKind::Button && w.interactable) {
            return w;
        }
    }
    return std::nullopt;
}

} // namespace

MenuStep MenuWalker::walk(const PlayerView& view, BotInput& input, int level) {
    // A full-screen advertisement takes every press until it is closed.
    if (const auto close = view.advertClose()) {
        tapWidget(input, *close);
        return MenuStep::Tapped;
    }
    if (shown(view, kCompletePanel)) {
        if (const auto next = buttonAt(view, kCompleteNext)) {
            tapWidget(input, *next);
            return MenuStep::LevelLeft;
        }
        return MenuStep::None;
    }
    if (const auto start = buttonAt(view, kObjectiveStart)) {
        tapWidget(input, *start);
        return MenuStep::LevelStarted;
    }
    for (const std::string_view play : {kTitlePlay, kHubPlay}) {
        if (const auto button = buttonAt(view, play)) {
            tapWidget(input, *button);
            return MenuStep::Tapped;
        }
    }
    if (shown(view, kRow)) {
        return levelRow(view, input, level);
    }
    // A conversation line: its Next, whenever one shows.
    if (const auto next = view.buttonLabelled("Next"); next && next->interactable) {
        tapWidget(input, *next);
        return MenuStep::Tapped;
    }
    return MenuStep::None;
}

MenuStep MenuWalker::levelRow(const PlayerView& view, BotInput& input, int level) {
    const std::string path = std::string(kRow) + "/Level" + std::to_string(level);
    std::string label;
    for (const SeenWidget& w : view.widgetsAt(path + "/Label")) {
        label = w.text;
    }
    if (label.empty()) {
        label = "Level " + std::to_string(level);
    }
    // The row may open anywhere: drag towards the start while later levels show.
    ScrollToward toward = ScrollToward::End;
    for (const SeenWidget& w : view.widgets()) {
        const std::string_view prefix = "Hub/LevelSelection/Row/Level";
        if (w.path.starts_with(prefix) && w.path.find('/', prefix.size()) == std::string::npos &&
            std::atoi(w.path.c_str() + prefix.size()) > level) {
            toward = ScrollToward::Start;
        }
    }
    if (bringIntoView(input, view, kRow, label, toward) == ScrollStep::InView) {
        if (const auto button = buttonAt(view, path)) {
            tapWidget(input, *button);
            return MenuStep::Tapped;
        }
    }
    return MenuStep::Tapped;
}

} // namespace canopy::autoplay

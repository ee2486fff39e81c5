#include "app/autoplay/Gestures.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace canopy::autoplay {

namespace {

/// How much of the row's width one blind drag covers.
constexpr float kBlindDragShare = 0.6f;
/// A drag moves over this many frames (slow enough that every move is seen).
constexpr int kDragFrames = 12;
/// Room left between the button and the row's edge after a drag, screen pixels.
constexpr float kEdgeRoom = 8;
/// The shortest drag, screen pixels: well past the distance at which the interface stops
/// taking a press for a tap (12 px at the reference size, scaled with the screen).
constexpr float kLeastDrag = 48;
/// A rectangle counts as whole when its visible part is this close to it.
constexpr float kWholeSlack = 0.5f;

bool whole(const SeenWidget& w) {
    return w.visible.width >= w.rect.width - kWholeSlack &&
           w.visible.height >= w.rect.height - kWholeSlack;
}

std::optional<SeenWidget> rowAt(const PlayerView& view, std::string_view rowPath) {
    for (const SeenWidget& w : view.widgetsAt(rowPath)) {
        if (w.kind == SeenWidgetKind::ScrollView) {
            return w;
        }
    }
    return std::nullopt;
}

} // namespace

Vector2 centreOf(const Rect& r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}

void tapWidget(BotInput& input, const SeenWidget& widget) {
    input.tap(centreOf(widget.rect));
}

bool tapGui(BotInput& input, const PlayerView& view, std::string_view label) {
    for (const SeenGuiControl& c : view.guiControls()) {
        if (c.label == label && (c.kind == SeenGuiKind::Button || c.kind == SeenGuiKind::Toggle)) {
            input.tap(centreOf(c.rect));
            return true;
        }
    }
    return false;
}

ScrollStep bringIntoView(BotInput& input, const PlayerView& view, std::string_view rowPath,
                         std::string_view label, ScrollToward toward) {
    if (input.busy()) {
        return ScrollStep::Dragging;
    }
    const std::optional<SeenWidget> row = rowAt(view, rowPath);
    if (!row) {
        return ScrollStep::NoRow;
    }
    const std::optional<SeenWidget> button = view.buttonLabelled(label);
    const Rect& r = row->visible;
    // Content moves with the finger: to see what lies right, drag left (a negative shift).
    float shift = 0;
    if (!button) {
        shift = (toward == ScrollToward::End ? -1.0f : 1.0f) * r.width * kBlindDragShare;
    } else if (whole(*button)) {
        return ScrollStep::InView;
    } else if (button->rect.x < r.x) {
        shift = r.x + kEdgeRoom - button->rect.x;
    } else {
        shift = (r.x + r.width - kEdgeRoom) - (button->rect.x + button->rect.width);
    }
    // A shorter move would be taken for a tap on whatever lies under the finger.
    if (std::abs(shift) < kLeastDrag) {
        shift = shift < 0 ? -kLeastDrag : kLeastDrag;
    }
    shift = std::clamp(shift, -r.width * kBlindDragShare, r.width * kBlindDragShare);
    const Vector2 centre = centreOf(r);
    const Vector2 from{centre.x - shift / 2, centre.y};
    input.drag(from, {from.x + shift, from.y}, kDragFrames);
    return ScrollStep::Dragging;
}

} // namespace canopy::autoplay

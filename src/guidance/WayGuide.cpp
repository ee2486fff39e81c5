#include "guidance/WayGuide.hpp"

#include "guidance/MarkerLayout.hpp"
#include "guidance/Waypoint.hpp"
#include "missions/ObjectiveBanner.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/ui/Arrow.hpp"
#include "platform/ui/CanvasLayout.hpp"
#include "platform/ui/Interface.hpp"
#include "platform/ui/Text.hpp"
#include "session/PlayerInstanceManager.hpp"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string_view>

namespace canopy {

namespace {

/// Within this many metres the distance shows its tenths.
constexpr float kNear = 10;

/// Moves a widget so that the point `down` of its height from its top (0.5 its middle, 1 its
/// bottom) lies on the screen point `at`, its middle across; the canvas is laid out in `area`
/// (the screen's safe area) at `scale`.
void moveTo(Widget& widget, Vector2 at, float down, const Rect& area, float scale) {
    widget.setRect(pinnedAt(widget.rect(), {0.5f, down}, at, area, scale));
}

/// Writes a line only when it changes: the marks move every frame, their words seldom.
void show(Text& text, std::string_view line) {
    if (text.text() != line) {
        text.setText(std::string(line));
    }
}

/// Degrees clockwise from the camera's flat forward to the way from `from` to `to`.
float bearingOf(const Camera& camera, Vector3 from, Vector3 to) {
    const Vector3 forward = camera.transform().forward();
    const float ahead = std::atan2(forward.x, forward.z);
    const float way = std::atan2(to.x - from.x, to.z - from.z);
    return (way - ahead) * 180.0f / std::numbers::pi_v<float>;
}

} // namespace

void WayGuide::describe(TypeBuilder<WayGuide>& t) {
    using W = WayGuide;
    t.requiredFields<&W::marker, &W::markerDistance, &W::edgeArrow, &W::edgeDistance,
                     &W::stepLine>()
        .fields<&W::markerHeight, &W::zoneStep, &W::talkStep, &W::fellStep, &W::breakStep,
                &W::fightStep>();
}

std::string WayGuide::distanceLine(float metres) {
    char line[32];
    if (metres < kNear) {
        std::snprintf(line, sizeof line, "%.1f m", static_cast<double>(metres));
    } else {
        std::snprintf(line, sizeof line, "%d m", static_cast<int>(std::lround(metres)));
    }
    return line;
}

const std::string& WayGuide::stepOf(const WayTarget& target) const {
    const SceneObject& o = *target.object;
    if (const auto* waypoint = o.getComponent<Waypoint>(); waypoint && !waypoint->step.empty()) {
        return waypoint->step;
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        if (const auto* objective = o.child(i).getComponent<ObjectiveBanner>()) {
            return objective->objective;
        }
    }
    switch (target.kind) {
    case WayKind::Talker:
        return talkStep;
    case WayKind::Tree:
        return fellStep;
    case WayKind::Stone:
        return breakStep;
    case WayKind::Warrior:
        return fightStep;
    case WayKind::Zone:
        break;
    }
    return zoneStep;
}

void WayGuide::onLateUpdate() {
    const PlayerInstanceManager* registry = PlayerInstanceManager::instance.get();
    const SceneObject* player = registry ? registry->player.get() : nullptr;
    const Camera* camera = Camera::main(runtime());
    const Interface* ui = runtime().findService<Interface>();
    const auto target = player && camera && ui
                            ? finder_.find(runtime(), player->transform().position())
                            : std::nullopt;
    if (!target) {
        show(*stepLine, "");
        hideMarks();
        return;
    }
    show(*stepLine, stepOf(*target));
    const Vector3 from = player->transform().position();
    const Vector3 at = target->object->transform().position();
    const Vector3 point = at + Vector3{0, markerHeight, 0};
    const Rect room = MarkerLayout::room(ui->safeArea(), ui->scale());
    const MarkerPlacement place =
        MarkerLayout::place(camera->worldToScreenPoint(point), bearingOf(*camera, from, at), room);
    showMarks(place, std::hypot(at.x - from.x, at.z - from.z), ui->safeArea(), ui->scale());
}

void WayGuide::hideMarks() {
    for (SceneObject* o : {&marker->object(), &markerDistance->object(), &edgeArrow->object(),
                           &edgeDistance->object()}) {
        o->setActive(false);
    }
}

void WayGuide::showMarks(const MarkerPlacement& place, float metres, const Rect& area,
                         float scale) {
    marker->object().setActive(place.onScreen);
    markerDistance->object().setActive(place.onScreen);
    edgeArrow->object().setActive(!place.onScreen);
    edgeDistance->object().setActive(!place.onScreen);
    if (place.onScreen) {
        // The marker's tip on the target, its distance beside it.
        moveTo(*marker, place.at, 1, area, scale);
        show(*markerDistance, distanceLine(metres));
        const Rect m = marker->rect();
        const float aside = (m.width * 0.5f + markerDistance->rect().width * 0.5f + 4) * scale;
        moveTo(*markerDistance, {place.at.x + aside, place.at.y - m.height * 0.5f * scale}, 0.5f,
               area, scale);
        return;
    }
    edgeArrow->setAngle(place.angle);
    moveTo(*edgeArrow, place.at, 0.5f, area, scale);
    show(*edgeDistance, distanceLine(metres));
    // The distance sits on the arrow's inner side, towards the middle of the screen.
    const float radians = place.angle * std::numbers::pi_v<float> / 180.0f;
    const float inward = (edgeArrow->rect().height * 0.5f + edgeDistance->rect().height) * scale;
    moveTo(*edgeDistance,
           {place.at.x - std::sin(radians) * inward, place.at.y + std::cos(radians) * inward}, 0.5f,
           area, scale);
}

namespace {
const TypeRegistration<WayGuide> registration("WayGuide");
} // namespace

} // namespace canopy

/*
 * Stateless helpers that look up widgets by path, pull numbers out of text and convert between
 * world directions, yaw angles and stick axes.
 */
#include "app/autoplay/ScreenReading.hpp"

#include <cmath>

namespace canopy::autoplay {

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

// Skips everything but digits and joins the rest, so "1,500" gives 1500 and a minus sign is lost.
// The joined number has to fit an int.
std::optional<int> numberIn(std::string_view text) {
    int value = 0;
    bool any = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            any = true;
        }
    }
    return any ? std::optional<int>(value) : std::nullopt;
}

float flatDistance(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Adding 540 keeps the remainder positive for inputs from -540 up: 270 becomes 810, then 90, then
// -90. Exactly 180 comes out as -180.
float wrapDegrees(float degrees) {
    return std::fmod(degrees + 540.0f, 360.0f) - 180.0f;
}

float turnToward(float dx, float dz, float yaw) {
    return wrapDegrees(std::atan2(dx, dz) / kDegrees - yaw);
}

// With the camera at yaw 90, looking along +x, the direction (1, 0) becomes (0, 1), straight up on
// the stick. Without a camera, yaw counts as 0.
Vector2 cameraStick(const PlayerView& view, float dx, float dz) {
    const auto camera = view.camera();
    const float yaw = (camera ? camera->yaw : 0.0f) * kDegrees;
    return {dx * std::cos(yaw) - dz * std::sin(yaw), dx * std::sin(yaw) + dz * std::cos(yaw)};
}

} // namespace canopy::autoplay

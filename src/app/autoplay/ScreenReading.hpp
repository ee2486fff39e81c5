#pragma once
// Small readings of what PlayerView shows, shared by the bot's behaviours: whether a widget
// shows, its takeable button, the number a text reads, the flat distance between two places,
// the turn towards a bearing and the stick that points a way relative to the camera.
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

inline constexpr float kDegrees = 3.14159265f / 180.0f;
/// An angle in degrees brought into -180 to 180.
float wrapDegrees(float degrees);
/// Degrees from `yaw` (0 along +z, 90 along +x) to the bearing of (dx, dz), in -180 to 180.
float turnToward(float dx, float dz, float yaw);
/// The stick's (right, up) that points along the world's (dx, dz) as the camera looks: its up
/// is the camera's flat forward, its right the camera's right. Not normalised.
Vector2 cameraStick(const PlayerView& view, float dx, float dz);

} // namespace canopy::autoplay

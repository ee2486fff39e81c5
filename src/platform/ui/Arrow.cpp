/*
 * Keeps an arrow's angle in one turn and computes its three screen corners from a laid-out
 * rectangle.
 */
#include "platform/ui/Arrow.hpp"

#include <cmath>
#include <numbers>

namespace canopy {

void Arrow::describe(TypeBuilder<Arrow>& t) {
    describeWidget(t);
    t.field("color", &Arrow::color_).field("angle", &Arrow::angle_);
}

// fmod keeps the sign, so -90 stays negative and becomes 270, while 450 becomes 90.
void Arrow::setAngle(float degrees) {
    const float wrapped = std::fmod(degrees, 360.0f);
    angle_ = wrapped < 0 ? wrapped + 360.0f : wrapped;
}

std::array<Vector2, 3> Arrow::corners(const Rect& rect, float degrees) {
    const Vector2 centre{rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
    const float half = std::min(rect.width, rect.height) * 0.5f;
    // For a 100 x 100 rectangle at the origin and 0 degrees, the corners are (50, 0), (90, 80) and
    // (10, 80).
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    // Up on the screen is -y; clockwise turns up towards +x.
    const Vector2 ahead{std::sin(radians), -std::cos(radians)};
    const Vector2 across{-ahead.y, ahead.x};
    const Vector2 back = centre - ahead * (half * 0.6f);
    return {centre + ahead * half, back + across * (half * 0.8f), back - across * (half * 0.8f)};
}

namespace {
const TypeRegistration<Arrow> registration("Arrow");
} // namespace

} // namespace canopy

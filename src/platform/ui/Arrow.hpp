#pragma once
// An arrow widget: a tinted arrowhead filling its rectangle, turned about the rectangle's
// centre to point `angle` degrees clockwise from straight up (90 points right, 180 down).
// Markers that point at something in the world or off the screen's edge are arrows.
// Depends on Widget.

#include "platform/ui/Widget.hpp"

#include <array>

namespace canopy {

class Arrow : public Widget {
public:
    static void describe(TypeBuilder<Arrow>& t);

    const Color& color() const { return color_; }
    void setColor(Color color) { color_ = color; }
    /// Degrees clockwise from up, kept within [0, 360).
    float angle() const { return angle_; }
    void setAngle(float degrees);

    /// The arrowhead's tip and its two back corners in screen pixels, for a rectangle laid
    /// out at `rect`: the tip on the rectangle's edge where it points.
    static std::array<Vector2, 3> corners(const Rect& rect, float degrees);

protected:
    void onCreate() override { setAngle(angle_); }

private:
    Color color_{1, 0.85f, 0.2f, 1};
    float angle_ = 0;
};

} // namespace canopy

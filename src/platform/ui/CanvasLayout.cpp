/*
 * Turns rectangles written in reference pixels into screen rectangles, treating x and y as two
 * independent runs of the same one-axis arithmetic. An anchor is split into a column and a row,
 * each saying where on the parent the offset is measured from or that both margins are kept. The
 * functions hold no state, so a caller first gets a scale, then lays out parents before children,
 * since a child needs its parent's screen rectangle. The remaining helpers adjust or compare
 * rectangles.
 */
#include "platform/ui/CanvasLayout.hpp"

#include <algorithm>

namespace canopy {

template <> const EnumInfo& enumInfo<Anchor>() {
    static const EnumInfo info{"Anchor",
                               {{"TopLeft", 0},
                                {"TopCenter", 1},
                                {"TopRight", 2},
                                {"TopStretch", 3},
                                {"MiddleLeft", 4},
                                {"MiddleCenter", 5},
                                {"MiddleRight", 6},
                                {"MiddleStretch", 7},
                                {"BottomLeft", 8},
                                {"BottomCenter", 9},
                                {"BottomRight", 10},
                                {"BottomStretch", 11},
                                {"StretchLeft", 12},
                                {"StretchCenter", 13},
                                {"StretchRight", 14},
                                {"Stretch", 15}}};
    return info;
}

namespace {

/// Where along one axis: 0 start, 0.5 middle, 1 end, or stretched between both ends.
struct AxisAnchor {
    float at = 0;
    bool stretch = false;
};

/// An anchor's place along one axis from its column (0 to 3) or row (0 to 3).
AxisAnchor axisOf(int place) {
    switch (place) {
    case 1:
        return {0.5f, false};
    case 2:
        return {1, false};
    case 3:
        return {0, true};
    default:
        return {0, false};
    }
}

// The enumerators run row by row, four columns each: BottomRight is 10, so column 2 and row 2.
// Reordering the enum breaks this split.
AxisAnchor columnOf(Anchor a) {
    return axisOf(static_cast<int>(a) % 4);
}

AxisAnchor rowOf(Anchor a) {
    return axisOf(static_cast<int>(a) / 4);
}

/// One axis: start and length as written against the parent's as written and laid out.
void layOutAxis(AxisAnchor anchor, float start, float length, float parentStart, float parentLength,
                float parentScreenStart, float parentScreenLength, float scale, float& outStart,
                float& outLength) {
    // Margins scale but the length is whatever remains. With 20 on both sides of a 1280 parent
    // shown 2340 wide at scale 1.5, the start is 30 and the length 2280. Margins wider than the
    // parent give length 0.
    if (anchor.stretch) {
        const float before = start - parentStart;
        const float after = parentStart + parentLength - (start + length);
        outStart = parentScreenStart + before * scale;
        outLength = std::max(0.0f, parentScreenLength - (before + after) * scale);
        return;
    }
    // A middle anchor with start 590 and length 100 in the same parent is 50 before the middle, so
    // it lands at 1170 - 75 = 1095, 150 long.
    const float fromAnchor = start - (parentStart + parentLength * anchor.at);
    outStart = parentScreenStart + parentScreenLength * anchor.at + fromAnchor * scale;
    outLength = length * scale;
}

} // namespace

float canvasScale(Vector2 screen) {
    // A screen without area gets 1, so the result is positive and can be divided by, as pinnedAt
    // does.
    if (screen.x <= 0 || screen.y <= 0) {
        return 1;
    }
    // Aspect ratios compared by cross-multiplying: 960 x 720 gives 691200 < 921600, so the width
    // decides and the scale is 0.75.
    const bool narrower = screen.x * kReferenceSize.y < screen.y * kReferenceSize.x;
    return narrower ? screen.x / kReferenceSize.x : screen.y / kReferenceSize.y;
}

Rect anchoredRect(const Rect& rect, Anchor anchor, const Rect& parentReference,
                  const Rect& parentScreen, float scale) {
    Rect out;
    layOutAxis(columnOf(anchor), rect.x, rect.width, parentReference.x, parentReference.width,
               parentScreen.x, parentScreen.width, scale, out.x, out.width);
    layOutAxis(rowOf(anchor), rect.y, rect.height, parentReference.y, parentReference.height,
               parentScreen.y, parentScreen.height, scale, out.y, out.height);
    return out;
}

namespace {

/// One axis of `bleedToScreen`: an edge on the safe area's moves out to the screen's.
void bleedAxis(float& start, float& length, float safeStart, float safeLength, float screenStart,
               float screenLength) {
    // Half a pixel of slack, so float rounding in the layout does not stop an edge from counting
    // as on the safe area's.
    constexpr float kOnTheEdge = 0.5f;
    // The end is taken before the start moves, so moving one edge leaves the other in place. A
    // safe area from 60 to 2280 on a 2340 screen turns 60..2280 into 0..2340.
    float end = start + length;
    if (start <= safeStart + kOnTheEdge) {
        start = std::min(start, screenStart);
    }
    if (end >= safeStart + safeLength - kOnTheEdge) {
        end = std::max(end, screenStart + screenLength);
    }
    length = end - start;
}

} // namespace

Rect bleedToScreen(const Rect& laid, Anchor anchor, const Rect& safeArea, const Rect& screen) {
    Rect out = laid;
    if (columnOf(anchor).stretch) {
        bleedAxis(out.x, out.width, safeArea.x, safeArea.width, screen.x, screen.width);
    }
    if (rowOf(anchor).stretch) {
        bleedAxis(out.y, out.height, safeArea.y, safeArea.height, screen.y, screen.height);
    }
    return out;
}

Rect pinnedAt(const Rect& rect, Vector2 pivot, Vector2 screenPoint, const Rect& area, float scale) {
    return {(screenPoint.x - area.x) / scale - rect.width * pivot.x,
            (screenPoint.y - area.y) / scale - rect.height * pivot.y, rect.width, rect.height};
}

Rect scaledAboutCentre(const Rect& rect, Vector2 scale) {
    if (scale.x == 1 && scale.y == 1) {
        return rect;
    }
    const Vector2 c = centreOf(rect);
    // A negative scale counts as 0 and collapses the rectangle onto its centre instead of
    // mirroring it.
    const float w = rect.width * std::max(scale.x, 0.0f), h = rect.height * std::max(scale.y, 0.0f);
    return {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
}

Rect intersection(const Rect& a, const Rect& b) {
    const float left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const float right = std::min(a.x + a.width, b.x + b.width);
    const float bottom = std::min(a.y + a.height, b.y + b.height);
    // Touching edges also end here with zero size, which is what overlaps relies on.
    if (right <= left || bottom <= top) {
        return {left, top, 0, 0};
    }
    return {left, top, right - left, bottom - top};
}

bool overlaps(const Rect& a, const Rect& b) {
    const Rect i = intersection(a, b);
    return i.width > 0 && i.height > 0;
}

} // namespace canopy

#pragma once
// The one layout rule of the interface, shared by the interface service, click delivery, the
// scenario runner and the desktop renderer. Widget rectangles are written in pixels of a
// 1280 x 720 reference screen; the canvas scales them by one factor chosen from the real
// screen (match the reference height, or the width when the screen is narrower than 16:9),
// and each rectangle keeps its offset from an anchor point of its parent's rectangle (a
// corner, an edge's middle, the centre) or stretches along an axis, keeping its margins.
// Plain functions on rectangles; depends on the math types only.
//
//     const float s = canvasScale({2340, 1080});                        // 1.5
//     const Rect r = anchoredRect({1160, 20, 100, 50}, Anchor::TopRight, // 2190, 30, 150, 75
//                                 kReferenceRect, {0, 0, 2340, 1080}, s);

#include "platform/math/Vector2.hpp"
#include "platform/registry/ValueTraits.hpp"

namespace canopy {

/// Where on the parent's rectangle a widget is held: a row (Top, Middle, Bottom or Stretch)
/// and a column (Left, Center, Right or Stretch). TopLeft is how rectangles always read.
enum class Anchor {
    TopLeft,
    TopCenter,
    TopRight,
    TopStretch,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    MiddleStretch,
    BottomLeft,
    BottomCenter,
    BottomRight,
    BottomStretch,
    StretchLeft,
    StretchCenter,
    StretchRight,
    Stretch
};

template <> const EnumInfo& enumInfo<Anchor>();

inline constexpr Vector2 kReferenceSize{1280, 720};
inline constexpr Rect kReferenceRect{0, 0, kReferenceSize.x, kReferenceSize.y};

/// Screen pixels per reference pixel: the height's ratio, or the width's on a screen
/// narrower than 16:9, so the whole reference screen always fits.
float canvasScale(Vector2 screen);

/// `rect` (reference pixels, as written) laid out on the screen: `parentReference` is the
/// parent's rectangle as written, `parentScreen` where the parent was laid out.
Rect anchoredRect(const Rect& rect, Anchor anchor, const Rect& parentReference,
                  const Rect& parentScreen, float scale);

/// A rectangle laid out on the canvas and stretched along an axis to the edges of the safe
/// area goes on to the screen's edges there: a backdrop covers what a notch takes, while what
/// it holds keeps to the safe area.
Rect bleedToScreen(const Rect& laid, Anchor anchor, const Rect& safeArea, const Rect& screen);

/// `rect` (reference pixels, its size kept) moved so that its point `pivot` (0 to 1 across
/// and down) lies on `screenPoint`, for a top-left anchor in `area` (the safe area, screen
/// pixels) at `scale`: a widget that follows something in the world.
Rect pinnedAt(const Rect& rect, Vector2 pivot, Vector2 screenPoint, const Rect& area, float scale);

/// `rect` scaled by `scale` about its centre (a shrunk object's widget shrinks in place).
Rect scaledAboutCentre(const Rect& rect, Vector2 scale);

/// The overlap of two rectangles (empty, with zero size, when they do not meet).
Rect intersection(const Rect& a, const Rect& b);

/// Whether the two rectangles share some area (touching edges do not count).
bool overlaps(const Rect& a, const Rect& b);

inline Vector2 centreOf(const Rect& r) {
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

} // namespace canopy

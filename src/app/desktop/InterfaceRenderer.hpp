#pragma once
// The interface over the scene, drawn with Dear ImGui's draw lists in window pixels: every
// shown widget at its rectangle in scene order, the controls of the last immediate-mode
// pass, the advertising banners and overlay, the on-screen controls and the frame-time
// overlay. Pointer clicks are routed here: the overlay's close button, then the immediate
// controls (a press of that label for the next pass), then the widgets (the Interface
// service's click queue). Needs an ImGui context with its fonts.

#include "app/desktop/FrameStats.hpp"
#include "app/desktop/OnScreenControls.hpp"
#include "platform/math/Vector2.hpp"

struct ImDrawList;
struct ImFont;

namespace canopy {

class Runtime;

class InterfaceRenderer {
public:
    /// `font` is drawn at every size (null: ImGui's default font).
    explicit InterfaceRenderer(ImFont* font) : font_(font) {}

    void draw(const Runtime& runtime, ImDrawList& list, Vector2 screen) const;
    void drawControls(const OnScreenControls& controls, ImDrawList& list) const;
    void drawFrameStats(const FrameStats& stats, int drawn, ImDrawList& list) const;

    /// A primary press at `point`; queues what it reaches for the next frame.
    void click(Runtime& runtime, Vector2 point, Vector2 screen) const;
    /// The mouse wheel over a scroll view moves it.
    void scroll(Runtime& runtime, Vector2 point, float amount) const;

    /// Where the close button of the top advertisement overlay sits.
    static Rect overlayCloseRect(Vector2 screen);
    /// Where a banner at `position` (BannerPosition as int) sits.
    static Rect bannerRect(int position, Vector2 screen);

private:
    void drawWidgets(const Runtime& runtime, ImDrawList& list) const;
    void drawImmediate(const Runtime& runtime, ImDrawList& list) const;
    void drawAds(const Runtime& runtime, ImDrawList& list, Vector2 screen) const;
    void text(ImDrawList& list, Rect rect, const char* text, float size, unsigned colour,
              int alignment) const;

    ImFont* font_;
};

} // namespace canopy

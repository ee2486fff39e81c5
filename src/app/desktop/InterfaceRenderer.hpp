#pragma once
// The interface over the scene, drawn with Dear ImGui's draw lists in window pixels: every
// shown widget where the Interface service laid it out, in scene order, clipped to its scroll
// views and with sizes on the canvas scale, the controls of the last immediate-mode
// pass, the advertising banners and overlay, the on-screen controls and the frame-time
// overlay. Presses are offered here first (the overlay's close button, then the immediate
// controls), before the window hands them to the Interface service's pointer path. Needs an
// ImGui context with its fonts.

#include "app/desktop/FrameStats.hpp"
#include "app/desktop/OnScreenControls.hpp"
#include "app/desktop/SceneRenderer.hpp"
#include "platform/math/Vector2.hpp"
#include "platform/render/Picture.hpp"

#include <functional>
#include <string>

struct ImDrawList;
struct ImFont;

namespace canopy {

class Image;
class Runtime;
class Widget;

class InterfaceRenderer {
public:
    /// The GL texture of an image widget's picture (0 when it has none to show).
    using PictureTexture = std::function<unsigned(const AssetRef<Picture>&)>;

    /// `font` is drawn at every size (null: ImGui's default font).
    InterfaceRenderer(ImFont* font, PictureTexture pictures)
        : font_(font), pictures_(std::move(pictures)) {}

    void draw(const Runtime& runtime, ImDrawList& list, Vector2 screen) const;
    void drawControls(const OnScreenControls& controls, ImDrawList& list) const;
    void drawFrameStats(const FrameStats& stats, const RenderFigures& drawn,
                        ImDrawList& list) const;

    /// A primary press at `point` on what is drawn over the widgets: the advertisement
    /// overlay (which takes every press while it is up) and the immediate-mode controls (a
    /// press of that label for the next pass). False when the press is the widgets' to take.
    bool pressOverlays(Runtime& runtime, Vector2 point, Vector2 screen) const;

    /// Where the close button of the top advertisement overlay sits.
    static Rect overlayCloseRect(Vector2 screen);
    /// Where a banner at `position` (BannerPosition as int) sits.
    static Rect bannerRect(int position, Vector2 screen);

private:
    void drawWidgets(const Runtime& runtime, ImDrawList& list) const;
    void drawWidget(const Widget& widget, const Rect& rect, float scale, ImDrawList& list) const;
    /// `line` shortened with "..." to fit `width` pixels at `size`.
    std::string fitted(std::string line, float size, float width) const;
    void drawImmediate(const Runtime& runtime, ImDrawList& list) const;
    void drawAds(const Runtime& runtime, ImDrawList& list, Vector2 screen) const;
    void text(ImDrawList& list, Rect rect, const char* text, float size, unsigned colour,
              int alignment) const;

    void drawImage(const Image& image, const Rect& rect, float scale, ImDrawList& list) const;

    ImFont* font_;
    PictureTexture pictures_;
};

} // namespace canopy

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
#include <string_view>
#include <vector>

struct ImDrawList;
struct ImFont;

namespace canopy {

class Image;
class Runtime;
class Widget;
struct GuiControl;

class InterfaceRenderer {
public:
    /// The GL texture of an image widget's picture (0 when it has none to show).
    using PictureTexture = std::function<unsigned(const AssetRef<Picture>&)>;

    /// `fonts` is one typeface at a few sizes, smallest first (none: ImGui's default font).
    /// Texts are measured with the largest and drawn from the nearest at or above their size.
    InterfaceRenderer(std::vector<ImFont*> fonts, PictureTexture pictures)
        : fonts_(std::move(fonts)), pictures_(std::move(pictures)) {}

    void draw(const Runtime& runtime, ImDrawList& list, Vector2 screen) const;
    void drawControls(const OnScreenControls& controls, ImDrawList& list) const;
    void drawFrameStats(const FrameStats& stats, const RenderFigures& drawn,
                        ImDrawList& list) const;

    /// Where a banner at `position` (BannerPosition as int) sits.
    static Rect bannerRect(int position, Vector2 screen);

    /// How a text is drawn in a rectangle, asked at `size` pixels: lines that break between
    /// words only, a size no larger than asked at which the widest word fits the width and the
    /// lines the height (within 5%), and the widest line's width at that size.
    struct FittedText {
        std::vector<std::string> lines;
        float size = 0;
        float widest = 0;
    };
    FittedText fit(std::string_view text, float size, Rect rect) const;
    /// Where a control's label is drawn, and at what size at most.
    struct LabelPlace {
        Rect rect;
        float size = 0;
    };
    static LabelPlace controlLabel(const OnScreenControl& control);
    static LabelPlace guiButtonLabel(const Rect& button, float scale);

private:
    void drawWidgets(const Runtime& runtime, ImDrawList& list) const;
    void drawWidget(const Widget& widget, const Rect& rect, float scale, ImDrawList& list) const;
    /// `line` shortened with "..." to fit `width` pixels at `size`.
    std::string fitted(std::string line, float size, float width) const;
    void drawImmediate(const Runtime& runtime, ImDrawList& list) const;
    void drawGuiButton(ImDrawList& list, const Rect& r, const std::string& label, bool lit,
                       float s) const;
    void drawGuiToggle(ImDrawList& list, const GuiControl& c, float s) const;
    void drawGuiSlider(ImDrawList& list, const GuiControl& c, float s) const;
    void drawGuiHold(ImDrawList& list, const GuiControl& c, float s) const;
    void drawAds(const Runtime& runtime, ImDrawList& list, Vector2 screen) const;
    /// `text` in `rect` at `size` pixels, or smaller where its widest word or its lines would
    /// not fit; lines break between words, each placed by the alignment on its own.
    void text(ImDrawList& list, Rect rect, const char* text, float size, unsigned colour,
              int alignment) const;
    std::vector<std::string> wrapped(std::string_view text, float size, float width) const;
    float fittingSize(std::string_view text, float size, Rect rect) const;

    void drawImage(const Image& image, const Rect& rect, float scale, ImDrawList& list) const;
    /// The font that measures every text.
    ImFont* measuringFont() const;
    /// The font a text `size` pixels high is drawn from.
    ImFont* drawingFont(float size) const;

    std::vector<ImFont*> fonts_;
    PictureTexture pictures_;
};

} // namespace canopy

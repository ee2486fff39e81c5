/*
 * Turns the state of the interface into ImGui draw-list commands, without changing that state.
 * draw() layers the widgets, the immediate panel and the ads in that order, so later ones cover
 * earlier ones; drawControls() and drawFrameStats() are separate entry points. Lettering, apart
 * from the frame figures, goes through text(), which asks fit() for a size and line breaks and
 * then places the lines. Widths are measured with one font and drawn with another, and text()
 * corrects for the difference. Positions are in screen pixels with y growing downwards.
 */
#include "app/desktop/InterfaceRenderer.hpp"

#include "platform/ads/AdNetworks.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/scene/SceneObject.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/ui/Arrow.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/ImmediateGui.hpp"
#include "platform/ui/Interface.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/Toggle.hpp"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

namespace canopy {

namespace {

// The extra alpha multiplies the colour's own, so a half-transparent colour drawn at 0.5 ends at a
// quarter.
ImU32 rgba(Color c, float alpha = 1) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a * alpha));
}
ImU32 rgba(float r, float g, float b, float a = 1) {
    return rgba(Color{r, g, b, a});
}
ImVec2 topLeft(const Rect& r) {
    return {r.x, r.y};
}
ImVec2 bottomRight(const Rect& r) {
    return {r.x + r.width, r.y + r.height};
}

const Color kButton{0.93f, 0.86f, 0.66f, 1};
const Color kButtonEdge{0.42f, 0.30f, 0.16f, 1};

// Text alignment as a column (0 left, 1 centre, 2 right) and a row (0 top, 1 middle, 2 bottom).
int columnOf(int alignment) {
    // Alignment counts row by row: 5 is column 2 and row 1, the middle right.
    return alignment % 3;
}
int rowOf(int alignment) {
    return alignment / 3;
}
// Index 4 is row 1, column 1 in the numbering above; kMiddleLeft is row 1, column 0.
constexpr int kMiddleCenter = 4;
constexpr float kLockedShade = 0.4f;
constexpr int kMiddleLeft = 3;
/// Letters smaller than this many pixels are not drawn.
constexpr float kSmallestLetters = 3;
/// A line is made this much smaller, at most, to keep it whole rather than break it.
constexpr float kOneLineShrink = 0.7f;

/// Light letters over the bright sky or fog get a soft dark shadow so they read anywhere in
/// the world; dark letters (on light buttons) need none. Zero: no shadow.
ImU32 shadowFor(ImU32 colour) {
    // The channels are weighted by how bright they look: pure green gives 0.59 and gets a shadow,
    // pure red gives 0.3 and gets none. The shadow's alpha follows the letters', so both fade
    // together.
    const ImVec4 c = ImGui::ColorConvertU32ToFloat4(colour);
    const float light = 0.3f * c.x + 0.59f * c.y + 0.11f * c.z;
    return light > 0.5f ? rgba(0, 0, 0, 0.55f * c.w) : 0;
}

} // namespace

// The last font of the list measures at whatever size is asked, so wrapping and fitting give
// consistent widths however the drawing font changes. With an empty list ImGui's current font
// stands in.
ImFont* InterfaceRenderer::measuringFont() const {
    return fonts_.empty() ? ImGui::GetFont() : fonts_.back();
}

ImFont* InterfaceRenderer::drawingFont(float size) const {
    // The first font at least as large as the request wins, so glyphs are scaled down rather than
    // up; with sizes in ascending order that is the nearest one. A request beyond the largest
    // falls back to the measuring font.
    for (ImFont* font : fonts_) {
        if (font->FontSize >= size) {
            return font;
        }
    }
    return measuringFont();
}

// Returns the line untouched when it fits, otherwise drops characters from the end until the rest
// plus three dots fits. If not even the dots fit, the dots alone are returned.
std::string InterfaceRenderer::fitted(std::string line, float size, float width) const {
    ImFont* font = measuringFont();
    const auto fits = [&](const std::string& t) {
        return font->CalcTextSizeA(size, FLT_MAX, 0, t.c_str()).x <= width;
    };
    if (fits(line)) {
        return line;
    }
    while (!line.empty() && !fits(line + "...")) {
        line.pop_back();
    }
    return line + "...";
}

// Splits at newlines first and then fills each paragraph word by word. A width of zero or less
// turns the breaking at words off, leaving the newlines.
std::vector<std::string> InterfaceRenderer::wrapped(std::string_view text, float size,
                                                    float width) const {
    // Lines break between words only: a word never splits, however narrow the rectangle.
    ImFont* font = measuringFont();
    const auto widthOf = [&](const std::string& t) {
        return font->CalcTextSizeA(size, FLT_MAX, 0, t.c_str()).x;
    };
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The test is <= so that an empty text still gives one empty line, and "a\n" gives "a" and an
    // empty line. Setting start to end + 1 steps past the newline, or past the end of the text to
    // finish.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string line;
        std::size_t at = start;
        while (at < end) {
            const std::size_t space = std::min(text.find(' ', at), end);
            const std::string word(text.substr(at, space - at));
            const std::string longer = line.empty() ? word : line + " " + word;
            // An empty line takes its word without a width check, which is what keeps an over-wide
            // word whole and stops empty lines being pushed before it.
            if (!line.empty() && width > 0 && widthOf(longer) > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = longer;
            }
            at = space + 1;
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

float InterfaceRenderer::fittingSize(std::string_view text, float size, Rect rect) const {
    // A short label that would break in two keeps to one line when a little smaller serves;
    // otherwise the letters shrink until the widest word fits the width and the lines the
    // height.
    ImFont* font = measuringFont();
    // Worked example: a label 120 wide at size 20 in a rectangle 100 wide has a ratio of 0.83,
    // above kOneLineShrink, so it returns 20 * 0.83 * 0.98, about 16.3. At 150 wide the ratio is
    // 0.67 and the label goes on to the wrapping below.
    if (text.find('\n') == std::string_view::npos && rect.width > 0) {
        const float wide = font->CalcTextSizeA(size, FLT_MAX, 0, std::string(text).c_str()).x;
        if (wide > rect.width && rect.width / wide >= kOneLineShrink) {
            return size * rect.width / wide * 0.98f;
        }
    }
    // Each try wraps again, because smaller letters may need fewer lines and so less shrinking
    // than the first estimate. The bound of 8 ends the search even if it has not settled, and a
    // size of zero or less skips it.
    for (int tries = 0; tries < 8 && size > 0; ++tries) {
        const std::vector<std::string> lines = wrapped(text, size, rect.width);
        float widest = 0;
        for (const std::string& l : lines) {
            widest = std::max(widest, font->CalcTextSizeA(size, FLT_MAX, 0, l.c_str()).x);
        }
        const float tall = size * static_cast<float>(lines.size());
        float shrink = 1;
        // A rectangle without width or height sets no limit on that axis, which also avoids
        // shrinking the letters to nothing.
        if (rect.width > 0 && widest > rect.width) {
            shrink = std::min(shrink, rect.width / widest);
        }
        // Lines count as exactly one size tall, and 5% of overflow is accepted: two lines at size
        // 21 take 42 and still pass in a height of 40. Three lines at 20 take 60, so the size
        // drops to 20 * 0.667 * 0.98, about 13.
        if (rect.height > 0 && tall > rect.height * 1.05f) {
            shrink = std::min(shrink, rect.height / tall);
        }
        if (shrink >= 0.999f) {
            break;
        }
        size *= shrink * 0.98f;
    }
    return size;
}

InterfaceRenderer::FittedText InterfaceRenderer::fit(std::string_view text, float size,
                                                     Rect rect) const {
    ImFont* font = measuringFont();
    FittedText fitted;
    fitted.size = fittingSize(text, size, rect);
    // Wrapped once more at the final size, since fittingSize() may have shrunk the letters after
    // its last wrap and returns the size alone.
    fitted.lines = wrapped(text, fitted.size, rect.width);
    for (const std::string& l : fitted.lines) {
        fitted.widest =
            std::max(fitted.widest, font->CalcTextSizeA(fitted.size, FLT_MAX, 0, l.c_str()).x);
    }
    return fitted;
}

// Draws the text fitted into the rectangle. The size passed in is an upper limit: fitting may
// lower it but does not raise it.
void InterfaceRenderer::text(ImDrawList& list, Rect rect, const char* line, float size,
                             unsigned colour, int alignment) const {
    ImFont* font = measuringFont();
    const FittedText fitted = fit(line, size, rect);
    size = fitted.size;
    if (size < kSmallestLetters) {
        return; // A panel shrunk out of sight shows no letters either.
    }
    const std::vector<std::string>& lines = fitted.lines;
    const float tall = size * static_cast<float>(lines.size());
    // The row picks how much of the spare height goes above: with 100 high and 40 of text, rows 0,
    // 1 and 2 start at 0, 30 and 60. If the text is taller than the rectangle the spare is
    // negative, and middle rows overhang evenly.
    float y = rect.y + (rect.height - tall) * 0.5f * static_cast<float>(rowOf(alignment));
    for (const std::string& l : lines) {
        // Each line is placed on its own, so a centred text is centred line by line.
        const float wide = font->CalcTextSizeA(size, FLT_MAX, 0, l.c_str()).x;
        const float x =
            rect.x + (rect.width - wide) * 0.5f * static_cast<float>(columnOf(alignment));
        // The smaller font's letters are hinted a little wider or narrower: keep the
        // measured width, so a fitted line stays inside its rectangle.
        ImFont* drawing = drawingFont(size);
        const float drawnWide = drawing->CalcTextSizeA(size, FLT_MAX, 0, l.c_str()).x;
        // A line measured at 100 but 104 wide in the drawing font at size 14 is drawn at about
        // 13.5. A narrower result is left as it is.
        const float drawnSize = drawnWide > wide ? size * wide / drawnWide : size;
        // The shadow is added first so that the letters cover it. Its offset grows with the size,
        // 2 pixels at size 32, and is at least 1 so it does not vanish under small letters.
        if (const ImU32 shadow = shadowFor(colour)) {
            const float offset = std::max(1.0f, std::round(size / 16));
            list.AddText(drawing, drawnSize, ImVec2(x + offset, y + offset), shadow, l.c_str());
        }
        list.AddText(drawing, drawnSize, ImVec2(x, y), colour, l.c_str());
        y += size;
    }
}

namespace {

/// A locked card reads as locked: an image under a button that cannot be pressed is darkened.
Color shadeFor(const Image& image) {
    // The button is looked up on the image's own object; without one, or with one that can be
    // pressed, the colour passes unchanged. Alpha is kept, so a locked card darkens without
    // becoming see-through.
    const Button* button = image.object().getComponent<Button>();
    Color c = image.color();
    if (button && !button->interactable()) {
        c = {c.r * kLockedShade, c.g * kLockedShade, c.b * kLockedShade, c.a};
    }
    return c;
}

} // namespace

// Draws one widget by its dynamic type. The first matching cast decides, so a type derived from
// another one tested here would have to come before it; a type with no branch draws nothing.
void InterfaceRenderer::drawWidget(const Widget& widget, const Rect& r, float scale,
                                   ImDrawList& list) const {
    const bool hasImage = widget.object().getComponent<Image>() != nullptr;
    if (const auto* image = dynamic_cast<const Image*>(&widget)) {
        drawImage(*image, r, scale, list);
    } else if (const auto* button = dynamic_cast<const Button*>(&widget)) {
        const float a = button->interactable() ? 1.0f : 0.5f;
        // An Image on the same object already serves as the button's face. Filling here as well
        // would paint over it, so just the edge is added.
        if (!hasImage) {
            list.AddRectFilled(topLeft(r), bottomRight(r), rgba(kButton, a), 8 * scale);
        }
        list.AddRect(topLeft(r), bottomRight(r), rgba(kButtonEdge, a), 8 * scale, 0,
                     std::max(1.0f, 2 * scale));
    } else if (const auto* toggle = dynamic_cast<const Toggle*>(&widget)) {
        // The box is at most 28 canvas units, but shrinks with a flatter widget so that it stays
        // inside the rectangle, centred in height.
        const float side = std::min(r.height, 28.0f * scale);
        const float inset = 6 * scale;
        const Rect box{r.x, r.y + (r.height - side) * 0.5f, side, side};
        list.AddRectFilled(topLeft(box), bottomRight(box), rgba(kButton), 4 * scale);
        list.AddRect(topLeft(box), bottomRight(box), rgba(kButtonEdge), 4 * scale, 0,
                     std::max(1.0f, 2 * scale));
        if (toggle->isOn()) {
            list.AddRectFilled({box.x + inset, box.y + inset},
                               {box.x + side - inset, box.y + side - inset},
                               rgba(0.2f, 0.55f, 0.2f), 2 * scale);
        }
    } else if (const auto* slider = dynamic_cast<const Slider*>(&widget)) {
        list.AddRectFilled(topLeft(r), bottomRight(r), rgba(0.1f, 0.1f, 0.1f, 0.6f),
                           r.height * 0.5f);
        Rect fill = r;
        fill.width *= slider->normalizedValue();
        // A sliver below half a pixel is left out, so a slider at zero shows an empty track.
        if (fill.width > 0.5f) {
            list.AddRectFilled(topLeft(fill), bottomRight(fill), rgba(0.35f, 0.8f, 0.3f),
                               r.height * 0.5f);
        }
    } else if (const auto* view = dynamic_cast<const ScrollView*>(&widget)) {
        list.AddRectFilled(topLeft(r), bottomRight(r), rgba(0, 0, 0, 0.25f), 6 * scale);
        // The knob is a fifth of the width but at least 30 canvas units. It travels the width
        // minus itself: 400 wide at scale 1 gives a knob of 80, and position 0.5 puts its left
        // edge at 160, so at 1 it ends flush with the right side.
        const float knob = std::max(30.0f * scale, r.width * 0.2f);
        const float x = r.x + (r.width - knob) * view->horizontalNormalizedPosition();
        list.AddRectFilled({x, r.y + r.height - 8 * scale}, {x + knob, r.y + r.height - 2 * scale},
                           rgba(1, 1, 1, 0.7f), 3 * scale);
    } else if (const auto* arrow = dynamic_cast<const Arrow*>(&widget)) {
        const std::array<Vector2, 3> c = Arrow::corners(r, arrow->angle());
        const ImVec2 tip{c[0].x, c[0].y}, left{c[1].x, c[1].y}, right{c[2].x, c[2].y};
        list.AddTriangleFilled(tip, left, right, rgba(arrow->color()));
        // The outline's alpha is tied to the arrow's, so a fading arrow does not leave its border
        // behind.
        list.AddTriangle(tip, left, right, rgba(0.1f, 0.08f, 0.05f, 0.8f * arrow->color().a),
                         std::max(1.0f, 2 * scale));
    } else if (const auto* label = dynamic_cast<const Text*>(&widget)) {
        // The letters shrink and grow with the widget's object, as its rectangle does.
        const float objectScale = std::abs(widget.object().transform().lossyScale().y);
        text(list, r, label->text().c_str(),
             static_cast<float>(label->fontSize()) * scale * objectScale, rgba(label->color()),
             static_cast<int>(label->alignment()));
    }
}

void InterfaceRenderer::drawImage(const Image& image, const Rect& r, float scale,
                                  ImDrawList& list) const {
    Rect filled = r;
    filled.width *= image.fillAmount();
    // Zero stands for no texture: the image has no picture, no look-up function is set, or the
    // look-up gave 0. A plain rounded rectangle in the image's colour is drawn instead.
    const unsigned texture = image.picture() && pictures_ ? pictures_(image.picture()) : 0;
    if (!texture) {
        list.AddRectFilled(topLeft(filled), bottomRight(filled), rgba(shadeFor(image)), 4 * scale);
        return;
    }
    // A bar of a picture shows its left part, so the picture is not squeezed.
    const auto id = reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(texture));
    // The right texture coordinate shrinks with the width: a fill of 0.25 draws a quarter of the
    // rectangle from the left quarter of the picture. The image's shaded colour tints it.
    list.AddImageRounded(id, topLeft(filled), bottomRight(filled), ImVec2(0, 0),
                         ImVec2(image.fillAmount(), 1), rgba(shadeFor(image)), 4 * scale);
}

void InterfaceRenderer::drawWidgets(const Runtime& runtime, ImDrawList& list) const {
    const Interface* ui = runtime.findService<Interface>();
    if (!ui) {
        return;
    }
    // The interface service's layout: what is drawn is where clicks land.
    const float scale = ui->scale();
    for (const Interface::Placed& p : ui->layout()) {
        // Entries without a widget, hidden ones and those with no visible area are dropped before
        // any clip rectangle is pushed.
        if (!p.widget || !p.widget->visible() || p.place.visible.width <= 0 ||
            p.place.visible.height <= 0) {
            continue;
        }
        // The widget is drawn at its full rectangle and cut by the clip, not squeezed into the
        // visible part, so text fitting and proportions stay the same while it scrolls. Passing
        // true intersects with the clip already in force, and the pop below runs under the same
        // flag so the stack stays balanced.
        const bool clipped = !(p.place.visible == p.place.rect);
        if (clipped) {
            list.PushClipRect(topLeft(p.place.visible), bottomRight(p.place.visible), true);
        }
        drawWidget(*p.widget, p.place.rect, scale, list);
        if (clipped) {
            list.PopClipRect();
        }
    }
}

// Draws the controls listed by the gui's last pass, in their order, so a box listed before its
// contents lies behind them. Without an ImmediateGui service nothing is drawn; without an
// Interface the scale is 1.
void InterfaceRenderer::drawImmediate(const Runtime& runtime, ImDrawList& list) const {
    const ImmediateGui* gui = runtime.findService<ImmediateGui>();
    const Interface* ui = runtime.findService<Interface>();
    if (!gui) {
        return;
    }
    // The panel is laid out on the canvas, so its lines and letters scale with it.
    const float s = ui ? ui->scale() : 1.0f;
    for (const GuiControl& c : gui->lastPass()) {
        const Rect& r = c.rect;
        switch (c.kind) {
        case GuiControlKind::Label:
            text(list, r, c.label.c_str(), 14 * s, rgba(1, 1, 1), 0);
            break;
        case GuiControlKind::Box:
            list.AddRectFilled(topLeft(r), bottomRight(r), rgba(0, 0, 0, 0.45f), 4 * s);
            text(list, r, c.label.c_str(), 14 * s, rgba(1, 1, 1), 1);
            break;
        case GuiControlKind::Button:
            drawGuiButton(list, r, c.label, c.pressed, s);
            break;
        case GuiControlKind::Toggle:
            // A fold is a toggle shown as a button: its state picks the arrow after the label and
            // also lights the face.
            if (c.fold) {
                drawGuiButton(list, r, c.label + (c.on ? "  <" : "  >"), c.on, s);
            } else {
                drawGuiToggle(list, c, s);
            }
            break;
        case GuiControlKind::Slider:
            drawGuiSlider(list, c, s);
            break;
        case GuiControlKind::Hold:
            drawGuiHold(list, c, s);
            break;
        }
    }
}

void InterfaceRenderer::drawGuiButton(ImDrawList& list, const Rect& r, const std::string& label,
                                      bool lit, float s) const {
    list.AddRectFilled(topLeft(r), bottomRight(r),
                       lit ? rgba(0.25f, 0.35f, 0.3f, 0.9f) : rgba(0.16f, 0.18f, 0.22f, 0.85f),
                       4 * s);
    list.AddRect(topLeft(r), bottomRight(r), rgba(0.7f, 0.75f, 0.8f, 0.9f), 4 * s);
    // The label's rectangle and size come from guiButtonLabel(), so the letters follow the
    // button's height while the corners follow the panel's scale.
    const LabelPlace place = guiButtonLabel(r, s);
    text(list, place.rect, label.c_str(), place.size, rgba(1, 1, 1), kMiddleCenter);
}

void InterfaceRenderer::drawGuiToggle(ImDrawList& list, const GuiControl& c, float s) const {
    const Rect& r = c.rect;
    const float side = 16 * s;
    const Rect box{r.x + 2 * s, r.y + (r.height - side) * 0.5f, side, side};
    list.AddRectFilled(topLeft(box), bottomRight(box), rgba(0.16f, 0.18f, 0.22f, 0.9f), 2 * s);
    if (c.on) {
        list.AddRectFilled({box.x + 3 * s, box.y + 3 * s},
                           {box.x + side - 3 * s, box.y + side - 3 * s}, rgba(0.4f, 0.9f, 0.4f), s);
    }
    // The box covers 2 to 18 units from the left, so a label starting at 22 leaves a gap of 4. The
    // width loses the same 22, which keeps fitted text inside the control.
    text(list, {r.x + 22 * s, r.y, r.width - 22 * s, r.height}, c.label.c_str(), 14 * s,
         rgba(1, 1, 1), kMiddleLeft);
}

void InterfaceRenderer::drawGuiSlider(ImDrawList& list, const GuiControl& c, float s) const {
    const Rect& r = c.rect;
    const float mid = r.y + r.height * 0.5f;
    list.AddRectFilled({r.x, mid - 3 * s}, {r.x + r.width, mid + 3 * s},
                       rgba(0.16f, 0.18f, 0.22f, 0.9f), 3 * s);
    const float span = c.maxValue - c.minValue;
    // An empty range puts the knob at the left instead of dividing by zero, and values outside the
    // range are held at the ends. From 0 to 10, a value of 2.5 gives t = 0.25; a reversed range
    // works too, since both differences change sign.
    const float t = span != 0 ? std::clamp((c.value - c.minValue) / span, 0.0f, 1.0f) : 0.0f;
    list.AddCircleFilled({r.x + r.width * t, mid}, 8 * s, rgba(0.85f, 0.85f, 0.9f));
}

void InterfaceRenderer::drawGuiHold(ImDrawList& list, const GuiControl& c, float s) const {
    // A rocker: the upper half holds up, the lower half down, each with its arrow.
    const Rect& r = c.rect;
    list.AddRectFilled(topLeft(r), bottomRight(r), rgba(0.16f, 0.18f, 0.22f, 0.85f),
                       r.width * 0.3f);
    list.AddRect(topLeft(r), bottomRight(r), rgba(0.7f, 0.75f, 0.8f, 0.9f), r.width * 0.3f, 0,
                 std::max(1.0f, 1.5f * s));
    const float cx = r.x + r.width * 0.5f, half = r.width * 0.28f;
    // A direction of 1 is the upper arrow, with its tip at 12% of the height, and -1 mirrors it at
    // 88%. The value is compared exactly, so an arrow lights at 1 or -1 and neither does at 0.
    for (const float dir : {1.0f, -1.0f}) {
        const float tipY = r.y + r.height * (dir > 0 ? 0.12f : 0.88f);
        const float baseY = r.y + r.height * (dir > 0 ? 0.36f : 0.64f);
        const ImU32 colour = c.value == dir ? rgba(0.4f, 0.9f, 0.4f) : rgba(1, 1, 1, 0.85f);
        list.AddTriangleFilled({cx, tipY}, {cx - half, baseY}, {cx + half, baseY}, colour);
    }
}

// Places a 320 by 50 strip, scaled like the canvas, against the top or bottom edge. A position
// that matches no named case ends up at the bottom centre: on a 1000 by 600 screen with s at 1
// that is x 340, y 550.
Rect InterfaceRenderer::bannerRect(int position, Vector2 screen) {
    const float s = canvasScale(screen);
    const float w = 320 * s, h = 50 * s;
    const auto p = static_cast<BannerPosition>(position);
    const bool top = p == BannerPosition::TopCenter || p == BannerPosition::TopLeft ||
                     p == BannerPosition::TopRight;
    float x = (screen.x - w) * 0.5f;
    if (p == BannerPosition::TopLeft || p == BannerPosition::BottomLeft) {
        x = 0;
    } else if (p == BannerPosition::TopRight || p == BannerPosition::BottomRight) {
        x = screen.x - w;
    }
    return {x, top ? 0 : screen.y - h, w, h};
}

void InterfaceRenderer::drawAds(const Runtime& runtime, ImDrawList& list, Vector2 screen) const {
    const AdNetworks* ads = runtime.findService<AdNetworks>();
    if (!ads) {
        return;
    }
    for (const BannerState& banner : ads->drawnBanners()) {
        const Rect r = bannerRect(static_cast<int>(banner.position), screen);
        list.AddRectFilled(topLeft(r), bottomRight(r), rgba(0.98f, 0.98f, 0.95f, 0.95f));
        list.AddRect(topLeft(r), bottomRight(r), rgba(0.3f, 0.3f, 0.3f));
        // A placeholder line as long as a unit id is shortened to its strip, and clipped.
        const float size = r.height * 0.36f;
        // The line is cut to the strip less 0.4 of its height as side margin. Cutting beforehand
        // matters because text() would otherwise shrink or wrap a long id rather than shorten it.
        const std::string line = fitted("Ad  " + banner.unitId, size, r.width - r.height * 0.4f);
        list.PushClipRect(topLeft(r), bottomRight(r), true);
        text(list, r, line.c_str(), size, rgba(0.2f, 0.2f, 0.25f), kMiddleCenter);
        list.PopClipRect();
    }
    // The overlay comes after the banners and fills the whole screen, so it dims whatever this
    // list already holds, banners included.
    if (const std::optional<AdOverlay> overlay = ads->topOverlay()) {
        list.AddRectFilled({0, 0}, {screen.x, screen.y}, rgba(0.05f, 0.05f, 0.08f, 0.92f));
        // Indexed by the enum's numeric value below, so the names must follow the enum's order,
        // and a new enumerator needs an entry here or the index runs past the array.
        static constexpr const char* kFormats[] = {"Banner", "Interstitial", "Rewarded video",
                                                   "Video"};
        static constexpr const char* kNetworks[] = {"primary", "video", "second", "third",
                                                    "cached"};
        char line[128];
        std::snprintf(line, sizeof line, "Advertisement\n%s, %s network",
                      kFormats[static_cast<int>(overlay->format)],
                      kNetworks[static_cast<int>(overlay->network)]);
        text(list, {0, 0, screen.x, screen.y}, line, screen.y / 16, rgba(1, 1, 1), kMiddleCenter);
        const Interface* ui = runtime.findService<Interface>();
        // The rectangle comes from AdNetworks and is based on the interface's safe area, or on the
        // whole screen when there is no Interface. Its corner radius of half the width makes it
        // round when it is square.
        const Rect close =
            AdNetworks::closeControlRect(ui ? ui->safeArea() : Rect{0, 0, screen.x, screen.y});
        list.AddRectFilled(topLeft(close), bottomRight(close), rgba(0.85f, 0.85f, 0.85f),
                           close.width * 0.5f);
        text(list, close, "X", close.height * 0.6f, rgba(0.1f, 0.1f, 0.1f), kMiddleCenter);
    }
}

void InterfaceRenderer::draw(const Runtime& runtime, ImDrawList& list, Vector2 screen) const {
    drawWidgets(runtime, list);
    drawImmediate(runtime, list);
    drawAds(runtime, list, screen);
}

void InterfaceRenderer::drawControls(const OnScreenControls& controls, ImDrawList& list) const {
    using Kind = OnScreenControl::Kind;
    // Inactive controls are skipped, so they leave no trace on screen. A held control is drawn at
    // alpha 0.75 instead of 0.4 as feedback.
    for (const OnScreenControl& c : controls.controls()) {
        if (!controls.active(c)) {
            continue;
        }
        const Rect& r = c.rect;
        const float a = c.held ? 0.75f : 0.4f;
        if (c.kind == Kind::Stick) {
            const float radius = r.width * 0.5f;
            const ImVec2 centre{r.x + radius, r.y + radius};
            list.AddCircleFilled(centre, radius, rgba(0, 0, 0, 0.25f), 40);
            list.AddCircle(centre, radius, rgba(1, 1, 1, a), 40, 2);
            // The knob moves by at most 0.6 of the radius for a full deflection and is 0.38 of it
            // in size. Together that is 0.98, so it stays just inside the ring for a stick vector
            // no longer than 1.
            list.AddCircleFilled(
                {centre.x + c.stick.x * radius * 0.6f, centre.y + c.stick.y * radius * 0.6f},
                radius * 0.38f, rgba(1, 1, 1, a), 32);
            const LabelPlace place = controlLabel(c);
            text(list, place.rect, c.label.c_str(), place.size, rgba(1, 1, 1, 0.8f), 1);
            continue;
        }
        // Ordinary buttons are round; debug buttons and the remaining kinds keep small corners.
        // Half the width as corner radius gives a circle on a square rectangle.
        const bool round = c.kind == Kind::Button && !c.debug;
        const float corner = round ? r.width * 0.5f : 4;
        list.AddRectFilled(topLeft(r), bottomRight(r), rgba(0.1f, 0.1f, 0.12f, a), corner);
        list.AddRect(topLeft(r), bottomRight(r), rgba(1, 1, 1, 0.8f), corner, 0, 1.5f);
        const std::string label =
            c.kind == Kind::Fold ? (controls.debugOpen() ? "Debug <" : "Debug >") : c.label;
        const LabelPlace place = controlLabel(c);
        text(list, place.rect, label.c_str(), place.size, rgba(1, 1, 1), kMiddleCenter);
    }
}

// Gives the label's rectangle and largest letter size for a control. A stick has its name just
// below the ring, since the knob moves inside it: 200 wide means a strip 20 high with letters of
// 17.
InterfaceRenderer::LabelPlace InterfaceRenderer::controlLabel(const OnScreenControl& c) {
    const Rect& r = c.rect;
    if (c.kind == OnScreenControl::Kind::Stick) {
        return {{r.x, r.y + r.height + 2, r.width, r.width * 0.1f}, r.width * 0.085f};
    }
    // Both dimensions limit the letters: a 100 by 40 button gets 18 from its height, a 40 by 100
    // one gets 12 from its width. The 8% margin at each side keeps text() from fitting letters
    // right up to the border.
    return {{r.x + r.width * 0.08f, r.y, r.width * 0.84f, r.height},
            std::min(r.height * 0.45f, r.width * 0.3f)};
}

InterfaceRenderer::LabelPlace InterfaceRenderer::guiButtonLabel(const Rect& r, float scale) {
    // Letters in proportion to the button: the panel's rows, the bigger fold and climb.
    return {{r.x + 4 * scale, r.y, r.width - 8 * scale, r.height}, r.height * 0.47f};
}

void InterfaceRenderer::drawFrameStats(const FrameStats& stats, const RenderFigures& drawn,
                                       ImDrawList& list) const {
    // The panel has fixed pixel sizes and does not follow the canvas scale.
    const Rect panel{8, 8, 300, 108};
    list.AddRectFilled(topLeft(panel), bottomRight(panel), rgba(0, 0, 0, 0.6f), 4);
    char line[160];
    const double ms = stats.medianFrameMs();
    // The division is guarded because the median is 0 while there is no history; the fps figure
    // then reads 0. snprintf cuts a longer text to the buffer and still terminates it.
    std::snprintf(line, sizeof line,
                  "frame %.2f ms (%.0f fps)\nsimulation %.2f ms, hooks %.2f ms\ndrawing %.2f ms, "
                  "%d renderers\n%d draw calls, %lld triangles",
                  ms, ms > 0 ? 1000.0 / ms : 0.0, stats.medianSimulationMs(), stats.medianHooksMs(),
                  stats.medianDrawingMs(), drawn.renderers, drawn.drawCalls, drawn.triangles);
    list.AddText(drawingFont(14), 14, {panel.x + 6, panel.y + 4}, rgba(1, 1, 1), line);
    const std::vector<double>& history = stats.frameHistoryMs();
    const float base = panel.y + panel.height - 4;
    for (std::size_t i = 0; i < history.size(); ++i) {
        // Bars are capped at 33.3 ms, which is 24 pixels high, so one very long frame cannot run
        // up into the figures. A frame of 16.7 ms is about 12 pixels, and anything above that
        // turns red.
        const float h = static_cast<float>(std::min(history[i], 33.3) / 33.3 * 24);
        // One pixel per frame with the oldest at the left: 240 entries cover x from 14 to 253,
        // well inside the panel. The check below stops a longer history at the right margin.
        const float x = panel.x + 6 + static_cast<float>(i);
        list.AddLine({x, base}, {x, base - h},
                     history[i] > 16.7 ? rgba(1, 0.4f, 0.3f) : rgba(0.4f, 1, 0.5f));
        if (x > panel.x + panel.width - 6) {
            break;
        }
    }
}

} // namespace canopy

#pragma once
// A text label widget: the line it shows, its font size, colour and alignment within its
// rectangle. Game code writes `text` as the game changes; the renderer only reads it.
// Depends on Widget.

#include "platform/ui/Widget.hpp"

#include <string>

namespace canopy {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

template <> const EnumInfo& enumInfo<TextAlignment>();

class Text : public Widget {
public:
    static void describe(TypeBuilder<Text>& t);

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    int fontSize() const { return fontSize_; }
    void setFontSize(int size) { fontSize_ = size; }
    const Color& color() const { return color_; }
    void setColor(Color color) { color_ = color; }
    TextAlignment alignment() const { return alignment_; }
    void setAlignment(TextAlignment alignment) { alignment_ = alignment; }

private:
    std::string text_;
    int fontSize_ = 14;
    Color color_{0.2f, 0.2f, 0.2f, 1.0f};
    TextAlignment alignment_ = TextAlignment::UpperLeft;
};

} // namespace canopy

#pragma once
// Moves a text the level leaves shown (the objective banner, the mission line, the hint
// panel) out of the way once it has been read: each time its object is shown, its widgets
// take their own places, and `seconds` of game time later they go small to `dockedRect` (held
// at `dockedAnchor`) at the screen's edge, the text in `dockedFontSize` with `dockedAlignment`.
// What the widgets say, and when they show or hide, stays theirs.

#include "platform/math/Vector2.hpp"
#include "platform/scene/Component.hpp"
#include "platform/ui/Text.hpp"

#include <vector>

namespace canopy {

template <class T> class TypeBuilder;
class Widget;

class EdgeDock : public Component {
public:
    static void describe(TypeBuilder<EdgeDock>& t);

    float seconds = 4;
    Rect dockedRect;
    Anchor dockedAnchor = Anchor::TopLeft;
    int dockedFontSize = 16;
    TextAlignment dockedAlignment = TextAlignment::MiddleLeft;

    bool docked() const { return docked_; }

protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

private:
    /// A widget of the object as the scene placed it.
    struct Own {
        Widget* widget = nullptr;
        Rect rect;
        Anchor anchor = Anchor::TopLeft;
        int fontSize = 0;
        TextAlignment alignment = TextAlignment::UpperLeft;
    };

    Routine dockLater();
    void dock();
    void undock();

    std::vector<Own> own_;
    bool docked_ = false;
};

} // namespace canopy

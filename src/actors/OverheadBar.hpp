#pragma once
// Holds the widget on its object (an enemy's health bar, on a child placed over the head)
// where that object's place in the world shows on the screen: the main camera projects it,
// each interface pass, and the bar is centred above that point. Behind the camera, far off
// (25 m) or wholly off the screen, the widget is switched off until it comes back into view.
// Depends on the camera and the interface.

#include "platform/scene/Component.hpp"

namespace canopy {

template <class T> class TypeBuilder;
class Widget;

class OverheadBar : public Component {
public:
    static void describe(TypeBuilder<OverheadBar>& t);

protected:
    void onStart() override;
    /// In the interface pass, when the camera has moved for the frame.
    void onGui() override;

private:
    Widget* widget_ = nullptr;
};

} // namespace canopy

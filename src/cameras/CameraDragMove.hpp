#pragma once
// Pans its object (the garage camera) along world x while the pointer is held: every frame
// the object moves by the pointer's distance from the press point, in viewport widths times
// dragSpeed, within outerLeft..outerRight. Reads the touch layer, the screen width and the
// main camera.

#include "platform/math/Vector3.hpp"
#include "platform/scene/Component.hpp"

namespace canopy {

template <class T> class TypeBuilder;
class TouchControls;

class CameraDragMove : public Component {
public:
    static void describe(TypeBuilder<CameraDragMove>& t);

    float dragSpeed = 2;
    bool cameraDragging = true;
    float outerLeft = -10;
    float outerRight = 10;

    /// Whether a step of `stepX` is allowed from world x `x` within the bounds.
    static bool stepAllowed(float x, float stepX, float outerLeft, float outerRight);

protected:
    void onStart() override;
    void onUpdate() override;

private:
    Vector3 dragOrigin;
    TouchControls* controls_ = nullptr;
};

} // namespace canopy

#pragma once
// A turntable of the shop (registered as "Rotate"): spins its object about the vertical axis
// at 100 degrees a second of game time. The angle is kept here and written back whole every
// frame.

#include "platform/math/Vector3.hpp"
#include "platform/scene/Component.hpp"

namespace canopy {

template <class T> class TypeBuilder;

class Turntable : public Component {
public:
    static constexpr float kDegreesPerSecond = 100.0f;

    static void describe(TypeBuilder<Turntable>& t);

    Vector3 angle;

protected:
    void onStart() override;
    void onUpdate() override;
};

} // namespace canopy

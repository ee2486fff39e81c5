#pragma once
// Spins its object about the vertical axis at 100 degrees a second of game time (the shop's
// turntables). The angle is kept here and written back whole every frame.

#include "platform/math/Vector3.hpp"
#include "platform/scene/Component.hpp"

namespace canopy {

template <class T> class TypeBuilder;

class Rotate : public Component {
public:
    static constexpr float kDegreesPerSecond = 100.0f;

    static void describe(TypeBuilder<Rotate>& t);

    Vector3 angle;

protected:
    void onStart() override;
    void onUpdate() override;
};

} // namespace canopy

#include "shop/Turntable.hpp"

#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/Runtime.hpp"

namespace canopy {

void Turntable::describe(TypeBuilder<Turntable>& t) {
    t.fields<&Turntable::angle>();
}

void Turntable::onStart() {
    angle = transform().eulerAngles();
}

void Turntable::onUpdate() {
    // Never wrapped: the angle is what the turntable has turned since this screen opened.
    angle.y += kDegreesPerSecond * runtime().time().deltaTime();
    transform().setEulerAngles(angle);
}

namespace {
const TypeRegistration<Turntable> registration("Rotate");
} // namespace

} // namespace canopy

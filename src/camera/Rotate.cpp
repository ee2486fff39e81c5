#include "camera/Rotate.hpp"

#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/Runtime.hpp"

namespace canopy {

void Rotate::describe(TypeBuilder<Rotate>& t) {
    t.fields<&Rotate::angle>();
}

void Rotate::onStart() {
    angle = transform().eulerAngles();
}

void Rotate::onUpdate() {
    // Never wrapped: the angle is what the turntable has turned since this screen opened.
    angle.y += kDegreesPerSecond * runtime().time().deltaTime();
    transform().setEulerAngles(angle);
}

namespace {
const TypeRegistration<Rotate> registration("Rotate");
} // namespace

} // namespace canopy

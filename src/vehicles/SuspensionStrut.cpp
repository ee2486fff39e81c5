#include "vehicles/SuspensionStrut.hpp"

#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/SceneObject.hpp"

namespace canopy {

void SuspensionStrut::describe(TypeBuilder<SuspensionStrut>& t) {
    using S = SuspensionStrut;
    t.requiredFields<&S::wheel>().field("number", &S::height);
}

void SuspensionStrut::onUpdate() {
    SceneObject* w = wheel.get();
    if (!w) {
        return; // The wheel went with its vehicle; the strut goes at the same frame's end.
    }
    height = w->transform().localPosition().y + kHeightAboveWheel;
    Transform& self = transform();
    const Vector3 here = self.localPosition();
    self.setLocalPosition({here.x, height, here.z});
}

namespace {
const TypeRegistration<SuspensionStrut> registration("KestreleSuspension");
} // namespace

} // namespace canopy

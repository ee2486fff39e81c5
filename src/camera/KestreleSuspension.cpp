#include "camera/KestreleSuspension.hpp"

#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/SceneObject.hpp"

namespace canopy {

void KestreleSuspension::describe(TypeBuilder<KestreleSuspension>& t) {
    using K = KestreleSuspension;
    t.requiredFields<&K::wheel>().fields<&K::number>();
}

void KestreleSuspension::onUpdate() {
    SceneObject* w = wheel.get();
    if (!w) {
        return; // The wheel went with its vehicle; the strut goes at the same frame's end.
    }
    number = w->transform().localPosition().y + kHeightAboveWheel;
    Transform& self = transform();
    const Vector3 here = self.localPosition();
    self.setLocalPosition({here.x, number, here.z});
}

namespace {
const TypeRegistration<KestreleSuspension> registration("KestreleSuspension");
} // namespace

} // namespace canopy

/*
 * Switches the spear's collider on in Thrust and off in Recover. Both use the reference without a
 * null check, so describe lists it as a required field.
 */
#include "actors/SpearThrust.hpp"

#include "platform/physics/Collider.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"

namespace canopy {

void SpearThrust::describe(TypeBuilder<SpearThrust>& t) {
    using S = SpearThrust;
    t.requiredFields<&S::spear>().operations<&S::Thrust, &S::Recover>();
}

void SpearThrust::Thrust() {
    spear->setEnabled(true);
}

void SpearThrust::Recover() {
    spear->setEnabled(false);
}

namespace {
const TypeRegistration<SpearThrust> registration("SpearThrust");
} // namespace

} // namespace canopy

/*
 * Makes an empty component type known to the registry, with nothing described for it.
 */
#include "vehicles/DriveControlsMarker.hpp"

#include "platform/registry/TypeBuilder.hpp"

namespace canopy {

void DriveControlsMarker::describe(TypeBuilder<DriveControlsMarker>& /*t*/) {}

namespace {
const TypeRegistration<DriveControlsMarker> registration("ControlChangeAnim");
} // namespace

} // namespace canopy

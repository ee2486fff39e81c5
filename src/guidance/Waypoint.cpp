/*
 * Registers the component as "Waypoint", with its step text as its one field.
 */
#include "guidance/Waypoint.hpp"

#include "platform/registry/TypeBuilder.hpp"

namespace canopy {

void Waypoint::describe(TypeBuilder<Waypoint>& t) {
    t.fields<&Waypoint::step>();
}

namespace {
const TypeRegistration<Waypoint> registration("Waypoint");
} // namespace

} // namespace canopy

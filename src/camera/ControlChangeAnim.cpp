/*
 * Registers a component type whose description is empty, so it exposes no fields or operations.
 */
#include "camera/ControlChangeAnim.hpp"

#include "platform/registry/TypeBuilder.hpp"

namespace canopy {

void ControlChangeAnim::describe(TypeBuilder<ControlChangeAnim>& /*t*/) {}

namespace {
const TypeRegistration<ControlChangeAnim> registration("ControlChangeAnim");
} // namespace

} // namespace canopy

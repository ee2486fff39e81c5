/*
 * Registers Template under the name "Template" through a namespace-scope object built during
 * static initialization.
 */
#include "platform/data/Template.hpp"

#include "platform/registry/TypeBuilder.hpp"

namespace canopy {
namespace {
const TypeRegistration<Template> registration("Template");
} // namespace
} // namespace canopy

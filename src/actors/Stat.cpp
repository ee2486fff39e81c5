/*
 * Registers the component, exposing its private value as a field and its getter as an operation.
 */
#include "actors/Stat.hpp"

#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"

namespace canopy {

void Stat::describe(TypeBuilder<Stat>& t) {
    t.fields<&Stat::baseValue>().operations<&Stat::GetValue>();
}

namespace {
const TypeRegistration<Stat> registration("Stat");
} // namespace

} // namespace canopy

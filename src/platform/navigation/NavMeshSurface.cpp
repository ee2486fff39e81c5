/*
 * Registers the surface marker and its one field with the type system, so that scenes can use it.
 */
#include "platform/navigation/NavMeshSurface.hpp"

#include "platform/registry/TypeBuilder.hpp"

namespace canopy {

void NavMeshSurface::describe(TypeBuilder<NavMeshSurface>& t) {
    using N = NavMeshSurface;
    t.fields<&N::includeChildren>();
}

namespace {
const TypeRegistration<NavMeshSurface> registration("NavMeshSurface");
} // namespace

} // namespace canopy

#include "platform/navigation/NavMeshObstacle.hpp"

#include "platform/registry/TypeBuilder.hpp"

namespace canopy {

void NavMeshObstacle::describe(TypeBuilder<NavMeshObstacle>& t) {
    using N = NavMeshObstacle;
    t.fields<&N::includeChildren>();
}

namespace {
const TypeRegistration<NavMeshObstacle> registration("NavMeshObstacle");
} // namespace

} // namespace canopy

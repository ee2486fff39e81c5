#include "platform/navigation/NavMeshObstacle.hpp"

#include "platform/registry/TypeBuilder.hpp"

namespace canopy {

void NavMeshObstacle::describe(TypeBuilder<NavMeshObstacle>& t) {
    t.field("includeChildren", &NavMeshObstacle::includeChildren);
}

namespace {
const TypeRegistration<NavMeshObstacle> registration("NavMeshObstacle");
} // namespace

} // namespace canopy

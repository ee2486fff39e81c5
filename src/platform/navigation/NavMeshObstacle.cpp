/*
 * Forwards an obstacle's enable, disable and destroy events to the Navigation service, if one is
 * found.
 */
#include "platform/navigation/NavMeshObstacle.hpp"

#include "platform/navigation/Navigation.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/Runtime.hpp"

namespace canopy {

void NavMeshObstacle::describe(TypeBuilder<NavMeshObstacle>& t) {
    using N = NavMeshObstacle;
    t.fields<&N::includeChildren>();
}

void NavMeshObstacle::onEnable() {
    tellNavigation(true);
}

void NavMeshObstacle::onDisable() {
    tellNavigation(false);
}

// Destroying may follow disabling; the second notice is harmless, since the service forgets the
// obstacle's area at the first.
void NavMeshObstacle::onDestroy() {
    tellNavigation(false);
}

void NavMeshObstacle::tellNavigation(bool carving) {
    if (Navigation* nav = runtime().findService<Navigation>()) {
        nav->obstacleChanged(*this, carving);
    }
}

namespace {
const TypeRegistration<NavMeshObstacle> registration("NavMeshObstacle");
} // namespace

} // namespace canopy

/*
 * Holds the agent's half of path following: requests from game code are recorded as a destination,
 * a changed flag and a route state, which the Navigation service shares as a friend. The service
 * is looked up on creation, joined on enable and left on disable or destroy. Without it, requests
 * are still recorded but no path is ever measured.
 */
#include "platform/navigation/NavMeshAgent.hpp"

#include "platform/navigation/Navigation.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/Runtime.hpp"

namespace canopy {

void NavMeshAgent::describe(TypeBuilder<NavMeshAgent>& t) {
    using N = NavMeshAgent;
    t.fields<&N::speed, &N::acceleration, &N::angularSpeed, &N::stoppingDistance, &N::radius,
             &N::height, &N::baseOffset, &N::isStopped>()
        .operations<&N::setDestination, &N::destination, &N::resetPath, &N::warp,
                    &N::remainingDistance, &N::velocity, &N::hasPath, &N::pathPending,
                    &N::isOnNavMesh>();
}

namespace {
const TypeRegistration<NavMeshAgent> registration("NavMeshAgent");
} // namespace

bool NavMeshAgent::navigable() const {
    return wasCreated() && isActiveAndEnabled();
}

bool NavMeshAgent::setDestination(Vector3 target) {
    if (!navigable()) {
        return false;
    }
    // Repeating the current target changes nothing, so it can be set again every frame without
    // restarting the search. After a failed route the same target counts as a new request.
    if (hasDestination_ && target == destination_ && route_ != Route::Failed) {
        return true;
    }
    destination_ = target;
    hasDestination_ = true;
    destinationChanged_ = true;
    // A Valid or Arrived route keeps its state here, so hasPath() does not drop out when the
    // target changes.
    if (route_ == Route::None || route_ == Route::Failed) {
        route_ = Route::Pending;
    }
    return true;
}

void NavMeshAgent::resetPath() {
    hasDestination_ = false;
    destinationChanged_ = true;
    route_ = Route::None;
}

bool NavMeshAgent::warp(Vector3 position) {
    return navigable() && navigation_ && navigation_->warp(*this, position);
}

float NavMeshAgent::remainingDistance() const {
    if (!hasDestination_) {
        return 0;
    }
    return navigation_ ? navigation_->remainingDistance(*this) : kInfinity;
}

bool NavMeshAgent::hasPath() const {
    return hasDestination_ && (route_ == Route::Valid || route_ == Route::Arrived);
}

bool NavMeshAgent::pathPending() const {
    return hasDestination_ && route_ == Route::Pending;
}

void NavMeshAgent::onCreate() {
    navigation_ = runtime().findService<Navigation>();
}

void NavMeshAgent::onEnable() {
    if (navigation_) {
        navigation_->addAgent(*this);
    }
}

void NavMeshAgent::onDisable() {
    // A disabled agent forgets where it was going: enabled again, it waits for a new order.
    hasDestination_ = false;
    destinationChanged_ = false;
    route_ = Route::None;
    if (navigation_) {
        navigation_->removeAgent(*this);
    }
}

void NavMeshAgent::onDestroy() {
    if (navigation_) {
        navigation_->removeAgent(*this);
    }
    // Later calls then take the branches for a missing service: warp() returns false.
    navigation_ = nullptr;
}

} // namespace canopy

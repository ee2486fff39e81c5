/*
 * Activates a level's destinations in list order. onStart lights the first `startindex` of them,
 * and after that each request flag seen by onUpdate leads to one activator call, with destCounter
 * marking the next entry. The flag is static, so a zone can ask without holding a reference to the
 * manager.
 */
#include "missions/DestinationManager.hpp"

#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/Runtime.hpp"

namespace canopy {

namespace {

std::string checkStartIndex(const DestinationManager& d) {
    // An index equal to the size is allowed: with 3 destinations, 3 lights them all, while 4 would
    // make onStart read past the end of the list.
    if (d.startindex > static_cast<int>(d.dest.size())) {
        return "DestinationManager.startindex " + std::to_string(d.startindex) + " is beyond its " +
               std::to_string(d.dest.size()) + " destinations";
    }
    return "";
}

} // namespace

void DestinationManager::describe(TypeBuilder<DestinationManager>& t) {
    using D = DestinationManager;
    t.requiredFields<&D::dest>()
        .fields<&D::destCounter, &D::startindex>()
        .classField("destbool", &D::nextRequested)
        .operations<&D::activator>()
        .check(checkStartIndex);
}

void DestinationManager::requestNext() {
    nextRequested = true;
}

void DestinationManager::onCreate() {
    // The flag is class-wide, so a request left from an earlier manager is dropped here.
    nextRequested = false;
}

void DestinationManager::onStart() {
    for (int i = 0; i < startindex; ++i) {
        destCounter += 1;
        dest[static_cast<std::size_t>(i)]->setActive(true);
    }
}

void DestinationManager::onUpdate() {
    if (nextRequested) {
        // Cleared before the activation, so a request made while the next destination is being
        // activated is kept for the following frame.
        nextRequested = false;
        activator();
    }
}

void DestinationManager::activator() {
    if (destCounter >= 0 && destCounter < static_cast<int>(dest.size())) {
        if (const Ref<SceneObject>& next = dest[static_cast<std::size_t>(destCounter)]) {
            next->setActive(true);
        } else {
            // Removed before its turn (a zone that was out from the start and was reached).
            runtime().log().error("DestinationManager on " + object().path() + ": destination " +
                                  std::to_string(destCounter) + " is gone");
        }
    }
    // Moves on even when the entry was gone, so the next request reaches the one after it. Past
    // the end of the list the bounds test turns further requests into no activation.
    destCounter += 1;
}

namespace {
const TypeRegistration<DestinationManager> registration("DestinationManager");
} // namespace

} // namespace canopy

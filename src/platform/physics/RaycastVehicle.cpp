/*
 * Registers the vehicle's settings and enters or withdraws the component from the physics world as
 * it is enabled, disabled and destroyed.
 */
#include "platform/physics/RaycastVehicle.hpp"

#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/Runtime.hpp"

namespace canopy {

void RaycastVehicle::describe(TypeBuilder<RaycastVehicle>& t) {
    using R = RaycastVehicle;
    t.requiredFields<&R::wheels>()
        .fields<&R::steeredWheels, &R::wheelRadius, &R::suspensionRestLength,
                &R::suspensionStiffness, &R::dampingCompression, &R::dampingRelaxation,
                &R::frictionSlip, &R::rollInfluence>()
        .needsComponents<Rigidbody>()
        .check([](const R& v) -> std::string {
            return v.wheels.empty() ? "a vehicle needs at least one wheel" : "";
        });
}

namespace {
const TypeRegistration<RaycastVehicle> registration("RaycastVehicle");
} // namespace

void RaycastVehicle::onEnable() {
    // The world found on the first activation is kept through later disables, so enabling again
    // skips the search. If none is found, the vehicle stays unregistered and the other hooks do
    // nothing.
    if (!world_) {
        world_ = runtime().findService<PhysicsWorld>();
    }
    if (world_) {
        world_->addVehicle(*this);
    }
}

void RaycastVehicle::onDisable() {
    if (world_) {
        world_->removeVehicle(*this);
    }
}

void RaycastVehicle::onDestroy() {
    if (world_) {
        world_->vehicleDestroyed(*this);
    }
    // Dropping the pointer after the notice makes a later disable or destroy skip the world.
    world_ = nullptr;
}

} // namespace canopy

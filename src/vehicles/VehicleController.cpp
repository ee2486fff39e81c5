/*
 * Turns the touch axes into engine, brake and steering values at every physics step. onStart looks
 * up the vehicle and the touch controls once, and pedals does the force calculation without
 * changing any state.
 */
#include "vehicles/VehicleController.hpp"

#include "platform/input/TouchControls.hpp"
#include "platform/physics/RaycastVehicle.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/Runtime.hpp"
#include "vehicles/DriveSceneManager.hpp"

#include <algorithm>

namespace canopy {

namespace {
constexpr int kFourWheels = 4;
constexpr int kSixWheels = 6;
} // namespace

void VehicleController::describe(TypeBuilder<VehicleController>& t) {
    using V = VehicleController;
    t.fields<&V::wheelForce, &V::brakeForce, &V::maxSteerAngle, &V::reverseBelowSpeed, &V::power>()
        .needsComponents<RaycastVehicle>();
}

void VehicleController::onStart() {
    vehicle_ = object().getComponent<RaycastVehicle>();
    controls_ = runtime().findService<TouchControls>();
}

VehicleController::Pedals VehicleController::pedals(float throttle, float speed,
                                                    int wheelsWorth) const {
    const float t = std::clamp(throttle, -1.0f, 1.0f);
    const float full = wheelForce * static_cast<float>(wheelsWorth);
    // Either the engine or the brake acts, not both. With the defaults and four wheels' worth, a
    // throttle of -0.5 at 5 m/s brakes with 40, while at 0.3 m/s it gives an engine force of -2400
    // and the vehicle reverses.
    if (t < 0 && speed > reverseBelowSpeed) {
        return {.engine = 0, .brake = -t * brakeForce};
    }
    return {.engine = t * full, .brake = 0};
}

void VehicleController::onFixedUpdate() {
    // Either lookup in onStart may have found nothing, and the step then does nothing.
    if (!vehicle_ || !controls_) {
        return;
    }
    // The toggle is optional, so a missing one counts as not powered up. Full throttle is then
    // 4800 by default, against 7200 when powered up.
    const bool poweredUp = power && power->isPoweredUP;
    const Pedals p = pedals(controls_->axisRaw("Vertical"), vehicle_->forwardSpeed(),
                            poweredUp ? kSixWheels : kFourWheels);
    vehicle_->setEngineForce(p.engine);
    vehicle_->setBrake(p.brake);
    vehicle_->setSteering(std::clamp(controls_->axisRaw("Horizontal"), -1.0f, 1.0f) *
                          maxSteerAngle);
}

namespace {
const TypeRegistration<VehicleController> registration("VehicleController");
} // namespace

} // namespace canopy

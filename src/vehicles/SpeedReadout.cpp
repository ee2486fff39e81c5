/*
 * Looks up the vehicle afresh each frame and writes its speed as text, so no pointer is kept to a
 * vehicle that may be destroyed.
 */
#include "vehicles/SpeedReadout.hpp"

#include "platform/physics/RaycastVehicle.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/scene/SceneObject.hpp"
#include "platform/ui/Text.hpp"

#include <cmath>
#include <string>

namespace canopy {

namespace {
constexpr float kKilometresPerHourPerMetrePerSecond = 3.6f;
} // namespace

void SpeedReadout::describe(TypeBuilder<SpeedReadout>& t) {
    t.requiredFields<&SpeedReadout::readout>();
}

void SpeedReadout::onUpdate() {
    const SceneObject* driven = runtime().findWithTag("Player");
    const RaycastVehicle* vehicle = driven ? driven->getComponent<RaycastVehicle>() : nullptr;
    if (!vehicle) {
        readout->setText("");
        return;
    }
    // The absolute value makes reversing read as a positive speed: -2.5 m/s shows as 9 km/h.
    // Rounding is to the nearest whole number, so 11.7 m/s (42.12) shows as 42.
    const float speed = std::abs(vehicle->forwardSpeed()) * kKilometresPerHourPerMetrePerSecond;
    readout->setText(std::to_string(static_cast<int>(std::lround(speed))) + " km/h");
}

namespace {
const TypeRegistration<SpeedReadout> registration("SpeedReadout");
} // namespace

} // namespace canopy

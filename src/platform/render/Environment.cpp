/*
 * Offers the environment's settings as named fields, finds the environment in effect and turns its
 * two sun angles into a direction.
 */
#include "platform/render/Environment.hpp"

#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/Runtime.hpp"

#include <cmath>
#include <numbers>

namespace canopy {

void Environment::describe(TypeBuilder<Environment>& t) {
    using E = Environment;
    t.field("sunElevation", &E::sunElevation_)
        .field("sunBearing", &E::sunBearing_)
        .field("sunColor", &E::sunColor_)
        .field("skyColor", &E::skyColor_)
        .field("horizonColor", &E::horizonColor_)
        .field("skyLight", &E::skyLight_)
        .field("groundLight", &E::groundLight_)
        .field("fogDensity", &E::fogDensity_)
        .field("wind", &E::wind_)
        .field("sunDisc", &E::sunDisc_);
}
namespace {
const TypeRegistration<Environment> registration("Environment");
} // namespace

// Disabled or inactive environments are passed over, so the result can be null and a caller needs
// its own defaults for that case.
const Environment* Environment::find(const Runtime& runtime) {
    const Environment* found = nullptr;
    // The callback returns false once it has a match and true to go on to the next object.
    runtime.visitObjects(false, [&](SceneObject& object) {
        for (const Environment* e : object.getComponents<Environment>()) {
            if (e->isActiveAndEnabled()) {
                found = e;
                return false;
            }
        }
        return true;
    });
    return found;
}

Vector3 Environment::towardsSun() const {
    constexpr float kRadians = std::numbers::pi_v<float> / 180;
    // The standard functions take radians. With the default angles, 55 up and bearing 120, the
    // result is about (0.50, 0.82, -0.29): high in the south-east.
    const float up = sunElevation_ * kRadians, bearing = sunBearing_ * kRadians;
    // North is +z and east +x.
    return Vector3{std::cos(up) * std::sin(bearing), std::sin(up), std::cos(up) * std::cos(bearing)}
        .normalized();
}

} // namespace canopy

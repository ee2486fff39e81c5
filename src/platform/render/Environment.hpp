#pragma once
// The light and air of a scene, for the renderer: where the sun stands, its colour and the
// sky's, the soft light from above and below, the fog and the wind that sways the leaves.
// One per scene, on any object; a scene without one is drawn under a clear midday sky.
// Scene data only: the desktop backend reads it.

#include "platform/math/Vector2.hpp"
#include "platform/math/Vector3.hpp"
#include "platform/scene/Component.hpp"

namespace canopy {

class Runtime;

class Environment : public Component {
public:
    static void describe(TypeBuilder<Environment>& t);

    /// The first enabled environment of the active scenes, or null.
    static const Environment* find(const Runtime& runtime);

    /// The sun's height above the horizon and its compass bearing (0 north, 90 east), in
    /// degrees, turned into the unit vector towards it.
    Vector3 towardsSun() const;
    Color sunColor() const { return sunColor_; }
    Color skyColor() const { return skyColor_; }
    Color horizonColor() const { return horizonColor_; }
    /// The soft light a surface facing up takes from the sky, and one facing down from the
    /// ground.
    Color skyLight() const { return skyLight_; }
    Color groundLight() const { return groundLight_; }
    /// How thick the air is: at 1 / fogDensity metres, about two thirds of a colour is fog.
    float fogDensity() const { return fogDensity_; }
    /// The wind's direction and strength on the ground plane (x, z); 0 for still air.
    Vector2 wind() const { return wind_; }
    bool sunDisc() const { return sunDisc_; }

private:
    float sunElevation_ = 55;
    float sunBearing_ = 120;
    Color sunColor_{1.0f, 0.93f, 0.80f, 1};
    Color skyColor_{0.30f, 0.52f, 0.82f, 1};
    Color horizonColor_{0.72f, 0.82f, 0.86f, 1};
    Color skyLight_{0.42f, 0.50f, 0.58f, 1};
    Color groundLight_{0.22f, 0.24f, 0.16f, 1};
    float fogDensity_ = 0.008f;
    Vector2 wind_{0.18f, 0.08f};
    bool sunDisc_ = true;
};

} // namespace canopy

#pragma once
// Drives the test-drive vehicle from the touch layer's "Horizontal" (steering) and
// "Vertical" (throttle; negative brakes, then reverses) axes, whatever control widget is on
// show. The drive scene's power buttons choose four or six wheels' worth of engine force.
// Reaches the wheels through the platform's RaycastVehicle on the same object.

#include "platform/core/Ref.hpp"
#include "platform/scene/Component.hpp"

namespace canopy {

template <class T> class TypeBuilder;
class RaycastVehicle;
class TouchControls;
class DriveSceneManager;

class VehicleController : public Component {
public:
    static void describe(TypeBuilder<VehicleController>& t);

    /// Newtons of engine force for one wheel's worth of power.
    float wheelForce = 1200;
    float brakeForce = 80;
    float maxSteerAngle = 30;
    /// Below this forward speed (m/s) a held brake turns into reverse.
    float reverseBelowSpeed = 0.5f;
    /// The scene's power toggle (optional): powered up gives six wheels' worth, else four.
    Ref<DriveSceneManager> power;

    /// Engine and brake forces for a throttle (-1..1) at a forward speed.
    struct Pedals {
        float engine = 0;
        float brake = 0;
    };
    Pedals pedals(float throttle, float speed, int wheelsWorth) const;

protected:
    void onStart() override;
    void onFixedUpdate() override;

private:
    RaycastVehicle* vehicle_ = nullptr;
    TouchControls* controls_ = nullptr;
};

} // namespace canopy

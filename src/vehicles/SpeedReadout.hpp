#pragma once
// The test drive's speedometer: each frame its text shows how fast the driven vehicle (the
// object tagged "Player", a RaycastVehicle) goes, in whole kilometres an hour ("42 km/h"), and
// nothing while there is none. Depends on the physics' vehicle and the interface's text.

#include "platform/core/Ref.hpp"
#include "platform/scene/Component.hpp"

namespace canopy {

template <class T> class TypeBuilder;
class Text;

class SpeedReadout : public Component {
public:
    static void describe(TypeBuilder<SpeedReadout>& t);

    Ref<Text> readout;

protected:
    void onUpdate() override;
};

} // namespace canopy

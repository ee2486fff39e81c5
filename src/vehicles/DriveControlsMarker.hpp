#pragma once
// Marks the drive scene's control widgets (registered as "ControlChangeAnim"); it holds no
// data and does nothing.

#include "platform/scene/Component.hpp"

namespace canopy {

template <class T> class TypeBuilder;

class DriveControlsMarker : public Component {
public:
    static void describe(TypeBuilder<DriveControlsMarker>& t);
};

} // namespace canopy

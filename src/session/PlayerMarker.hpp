#pragma once
// A marker that puts the registered player on its own spot: once at start and again each
// time the marker is activated after that. Only the position changes, never the rotation.
// Depends on PlayerInstanceManager. Registered as "SetPosition".

#include "platform/core/Ref.hpp"
#include "platform/scene/Component.hpp"

namespace canopy {

template <class T> class TypeBuilder;

class PlayerMarker : public Component {
public:
    static void describe(TypeBuilder<PlayerMarker>& t);

    Ref<SceneObject> player;
    Ref<SceneObject> spot;

protected:
    void onEnable() override;
    void onStart() override;

private:
    void placePlayer();
};

} // namespace canopy

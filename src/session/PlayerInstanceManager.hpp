#pragma once
// The one place where the player's character object is registered, so that the enemies, the
// followers and the spawn markers find it without searching the scene.

#include "platform/core/Ref.hpp"
#include "platform/scene/Component.hpp"

namespace canopy {

class PlayerInstanceManager : public Component {
public:
    static void describe(TypeBuilder<PlayerInstanceManager>& t);

    /// The most recently created manager; empty until one is created.
    static inline Ref<PlayerInstanceManager> instance;

    Ref<SceneObject> player;

protected:
    void onCreate() override;
};

} // namespace canopy

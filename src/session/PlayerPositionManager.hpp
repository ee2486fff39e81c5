#pragma once
// Turns the one gameplay scene into the chosen level: keeps that level's item group,
// destroys the others, and puts the player on the level's spawn marker once the set-up
// has settled, behind a cover shown meanwhile.

#include "platform/core/Ref.hpp"
#include "platform/scene/Component.hpp"

#include <vector>

namespace canopy {

template <class T> class TypeBuilder;

class PlayerPositionManager : public Component {
public:
    static void describe(TypeBuilder<PlayerPositionManager>& t);

    /// The level being played: 0 is level one, 9 is level ten.
    static inline int currentLevel = 0;

    std::vector<Ref<SceneObject>> playerPositions;
    std::vector<Ref<SceneObject>> levelItems;
    Ref<SceneObject> playerHolder;
    Ref<SceneObject> blockOut;

    void playerPosition();
    void showHideLevelItems(int num);
    void setPlayerPosition(int num);

protected:
    void onCreate() override;
    void onStart() override;
};

} // namespace canopy

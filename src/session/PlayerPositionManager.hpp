#pragma once
// Turns the one gameplay scene into the chosen level: keeps that level's item group,
// destroys the others, and puts the player on the level's spawn marker once the set-up
// has settled, behind a cover shown meanwhile. The level index is its class-wide value:
// the level selection and the level controller choose a level through selectLevel.

#include "platform/core/Ref.hpp"
#include "platform/scene/Component.hpp"

#include <vector>

namespace canopy {

class PlayerPositionManager : public Component {
public:
    static void describe(TypeBuilder<PlayerPositionManager>& t);

    /// The level being played: 0 is level one, 9 is level ten.
    static inline int currentLevel = 0;

    /// Makes `level` the level to be played (checked when the gameplay scene starts).
    static void selectLevel(int level);

    std::vector<Ref<SceneObject>> playerPositions;
    std::vector<Ref<SceneObject>> levelItems;
    Ref<SceneObject> playerHolder;
    Ref<SceneObject> blockOut;

    void playerPosition();
    void showHideLevelItems(int num);
    void setPlayerPosition(int num);
    /// Takes the cover and its label away, placed or not: an end panel shows over the world
    /// and its own text only.
    void hideCover();

protected:
    void onCreate() override;
    void onStart() override;
};

} // namespace canopy

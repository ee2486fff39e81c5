#include "session/PlayerPositionManager.hpp"

#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/Runtime.hpp"

namespace canopy {

void PlayerPositionManager::describe(TypeBuilder<PlayerPositionManager>& t) {
    t.field("playerPositions", &PlayerPositionManager::playerPositions)
        .field("levelItems", &PlayerPositionManager::levelItems)
        .field("playerHolder", &PlayerPositionManager::playerHolder)
        .field("blockOut", &PlayerPositionManager::blockOut)
        .classField("currentLevel", &PlayerPositionManager::currentLevel)
        .operation("playerPosition", &PlayerPositionManager::playerPosition)
        .operation("showHideLevelItems", &PlayerPositionManager::showHideLevelItems)
        .operation("setPlayerPosition", &PlayerPositionManager::setPlayerPosition);
}

void PlayerPositionManager::onCreate() {
    blockOut->setActive(true);
}

void PlayerPositionManager::onStart() {
    showHideLevelItems(currentLevel);
    // On game time: while the objective is shown the world runs at a thousandth of speed,
    // so the player is placed about 0.2 s after the objective is dismissed.
    invoke("playerPosition", 0.2);
}

void PlayerPositionManager::playerPosition() {
    setPlayerPosition(currentLevel);
    blockOut->setActive(false);
}

void PlayerPositionManager::showHideLevelItems(int num) {
    for (std::size_t i = 0; i < levelItems.size(); ++i) {
        SceneObject* group = levelItems[i].get();
        if (!group) {
            continue;
        }
        if (static_cast<int>(i) == num) {
            group->setActive(true);
        } else {
            // Destroyed, not hidden: nothing of another level may run, count or trigger.
            runtime().destroy(*group);
        }
    }
}

void PlayerPositionManager::setPlayerPosition(int num) {
    for (std::size_t i = 0; i < playerPositions.size(); ++i) {
        SceneObject* marker = playerPositions[i].get();
        if (!marker) {
            continue;
        }
        if (static_cast<int>(i) == num) {
            Transform& player = playerHolder->child(0).transform();
            player.setPosition(marker->transform().position());
            player.setRotation(marker->transform().rotation());
        } else {
            marker->setActive(false);
        }
    }
}

namespace {
const TypeRegistration<PlayerPositionManager> registration("PlayerPositionManager");
} // namespace

} // namespace canopy

#include "session/PlayerPositionManager.hpp"

#include "cameras/CameraController.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/Runtime.hpp"

#include <string>
#include <utility>

namespace canopy {

namespace {

constexpr int kLevels = 10;

/// One entry per level index: a missing group or marker is a scene fault, found at load
/// rather than as a level that silently has nothing.
std::string checkOnePerLevel(const PlayerPositionManager& p) {
    for (const auto& [name, list] : {std::pair{"playerPositions", &p.playerPositions},
                                     std::pair{"levelItems", &p.levelItems}}) {
        if (list->size() < kLevels) {
            return std::string("PlayerPositionManager.") + name + " has " +
                   std::to_string(list->size()) + " entries: element " +
                   std::to_string(list->size()) + " (level " + std::to_string(list->size() + 1) +
                   ") is missing, one per level index 0 to 9 is needed";
        }
        if (list->size() > kLevels) {
            return std::string("PlayerPositionManager.") + name + " has " +
                   std::to_string(list->size()) +
                   " entries: element 10 and later match no level index (0 to 9)";
        }
    }
    return "";
}

} // namespace

void PlayerPositionManager::describe(TypeBuilder<PlayerPositionManager>& t) {
    using P = PlayerPositionManager;
    t.requiredFields<&P::playerPositions, &P::levelItems>()
        .fields<&P::playerHolder, &P::blockOut>()
        .classFields<&P::currentLevel>()
        .operations<&P::playerPosition, &P::showHideLevelItems, &P::setPlayerPosition>()
        .check(checkOnePerLevel);
}

void PlayerPositionManager::selectLevel(int level) {
    currentLevel = level;
}

void PlayerPositionManager::onCreate() {
    blockOut->setActive(true);
}

void PlayerPositionManager::onStart() {
    if (currentLevel < 0 || currentLevel >= kLevels) {
        // Kept as the level set-up has always done it (no group, no marker, the level ends by
        // time-up), but said once, so the cause of an empty level is found.
        runtime().log().error("PlayerPositionManager: level index " + std::to_string(currentLevel) +
                              " matches no level (0 to 9); every level group is removed");
    }
    showHideLevelItems(currentLevel);
    // On game time: while the objective is shown the world runs at a thousandth of speed,
    // so the player is placed about 0.2 s after the objective is dismissed.
    invoke("playerPosition", 0.2);
}

void PlayerPositionManager::playerPosition() {
    setPlayerPosition(currentLevel);
    hideCover();
}

void PlayerPositionManager::hideCover() {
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
            // A level starts with the view along the way the player faces, also where the
            // spawn is where the player waited (the third level's, at the origin).
            CameraController::standBehindTargets(runtime());
        } else {
            marker->setActive(false);
        }
    }
}

namespace {
const TypeRegistration<PlayerPositionManager> registration("PlayerPositionManager");
} // namespace

} // namespace canopy

#pragma once
// Finds where the level leads the player now, from what is active and shown, as a player
// sees it: first a zone that takes the player as he walks in (a pick-up, a destination, the
// way down, a finish line), then a villager waiting to talk, then the nearest tree, stone or
// warrior the task still counts, and last a zone that waits for the task to be done (a
// finish, a find, the way up, the camp); the nearest of its rank. Reads the missions'
// zones, counters and conversations and the actors' trees, stones and warriors.

#include "platform/core/Ref.hpp"
#include "platform/math/Vector3.hpp"

#include <optional>

namespace canopy {

class Runtime;
class SceneObject;

enum class WayKind { Zone, Talker, Tree, Stone, Warrior };

struct WayTarget {
    Ref<SceneObject> object;
    WayKind kind = WayKind::Zone;
};

class WayFinder {
public:
    /// The target nearest `from` of the first rank that has one; empty when nothing leads on.
    static std::optional<WayTarget> find(const Runtime& runtime, Vector3 from);
};

} // namespace canopy

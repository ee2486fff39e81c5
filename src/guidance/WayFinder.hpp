#pragma once
// Finds where the level leads the player now, from what is active and shown, as a player
// sees it: first a zone that takes the player as he walks in (a pick-up, a destination, the
// way down, a finish line), then a villager waiting to talk, then the nearest tree, stone or
// warrior the task still counts, and last a zone that waits for the task to be done (a
// finish, a find, the way up, the camp); the nearest of its rank. A zone of the first rank
// that the navigation mesh gives no way to (the temple's, behind the stones in its doorway)
// waits until what blocks it is counted. Reads the missions' zones, counters and
// conversations, the actors' trees, stones and warriors, and the navigation mesh.

#include "platform/core/Ref.hpp"
#include "platform/math/Vector3.hpp"

#include <optional>

namespace canopy {

class Runtime;
class SceneObject;
struct TypeInfo;

enum class WayKind { Zone, Talker, Tree, Stone, Warrior };

struct WayTarget {
    Ref<SceneObject> object;
    WayKind kind = WayKind::Zone;
};

class WayFinder {
public:
    /// The registered types a target is known by.
    struct TargetTypes {
        const TypeInfo* finishLine = nullptr;
        const TypeInfo* talker = nullptr;
        const TypeInfo* talkerDestroyable = nullptr;
        const TypeInfo* tree = nullptr;
        const TypeInfo* stone = nullptr;
        const TypeInfo* stats = nullptr;
        const TypeInfo* fighter = nullptr;
    };

    WayFinder();

    /// Seconds of game time a zone's way, once looked up, is taken as known.
    static constexpr double kWayKnownFor = 2;

    /// The target nearest `from` of the first rank that has one; empty when nothing leads on.
    std::optional<WayTarget> find(Runtime& runtime, Vector3 from);

private:
    /// Whether the mesh leads from `from` to the zone (yes while there is no mesh yet).
    bool reachable(Runtime& runtime, SceneObject& zone, Vector3 from);

    TargetTypes types_;
    Ref<SceneObject> lookedUp_;
    bool reachable_ = true;
    double lookedUpAt_ = 0;
};

} // namespace canopy

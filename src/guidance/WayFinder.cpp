#include "guidance/WayFinder.hpp"

#include "actors/CharacterStats.hpp"
#include "actors/EnemyAiController.hpp"
#include "actors/StoneManager.hpp"
#include "actors/TreeManager.hpp"
#include "missions/Conversation.hpp"
#include "missions/CounterManager.hpp"
#include "missions/FinishLine.hpp"
#include "platform/navigation/Navigation.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/scene/SceneObject.hpp"

#include <array>
#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

namespace canopy {

namespace {

enum Rank { kOpenZone, kTalker, kCounted, kWaitingZone, kRanks };

constexpr std::array<std::string_view, 3> kOpenZones{"pickupKnife", "Destination", "ClimbDown"};
constexpr std::array<std::string_view, 4> kWaitingZones{"Finish", "Found", "ClimbUp", "NewDest"};

bool taggedOneOf(const SceneObject& o, auto tags) {
    for (std::string_view tag : tags) {
        if (o.compareTag(tag)) {
            return true;
        }
    }
    return false;
}

/// Whether the level's task still counts one more of this kind.
bool stillCounted(WayKind kind) {
    const CounterManager* counters = CounterManager::instance.get();
    if (!counters || CounterManager::counterCompleted) {
        return false;
    }
    switch (kind) {
    case WayKind::Tree:
        return CounterManager::treeCounter < counters->totalTrees;
    case WayKind::Stone:
        return CounterManager::stoneCounter < counters->totalStones;
    case WayKind::Warrior:
        return CounterManager::enemyCounter < counters->totalEnemies;
    case WayKind::Zone:
    case WayKind::Talker:
        break;
    }
    return false;
}

/// A tree still standing, a stone not yet broken or a warrior still on his feet, as kind.
std::optional<WayKind> countedKind(const SceneObject& o) {
    if (const auto* tree = o.getComponent<TreeManager>()) {
        return tree->isFallen ? std::nullopt : std::optional(WayKind::Tree);
    }
    if (const auto* stone = o.getComponent<StoneManager>()) {
        return stone->isBroken ? std::nullopt : std::optional(WayKind::Stone);
    }
    if (const auto* stats = o.getComponent<CharacterStats>();
        stats && o.getComponent<EnemyAiController>()) {
        return stats->getCurrentHealth() > 0 ? std::optional(WayKind::Warrior) : std::nullopt;
    }
    return std::nullopt;
}

/// A villager whose conversation has not revealed what it holds yet.
bool waitingToTalk(const SceneObject& o) {
    return o.getComponent<Conversation>() && o.childCount() > 0 && !o.child(0).activeSelf();
}

float flatDistance(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

/// Where an object stands in the order of targets, or none for one that is not a target now.
std::optional<Rank> rankOf(const SceneObject& o, WayKind& kind) {
    if (taggedOneOf(o, kOpenZones) || o.getComponent<FinishLine>()) {
        kind = WayKind::Zone;
        return kOpenZone;
    }
    if (waitingToTalk(o)) {
        kind = WayKind::Talker;
        return kTalker;
    }
    if (const auto counted = countedKind(o); counted && stillCounted(*counted)) {
        kind = *counted;
        return kCounted;
    }
    if (taggedOneOf(o, kWaitingZones)) {
        kind = WayKind::Zone;
        return kWaitingZone;
    }
    return std::nullopt;
}

} // namespace

std::optional<WayTarget> WayFinder::find(Runtime& runtime, Vector3 from) {
    struct Best {
        SceneObject* object = nullptr;
        WayKind kind = WayKind::Zone;
        float distance = std::numeric_limits<float>::infinity();
    };
    std::array<Best, kRanks> best{};
    runtime.visitObjects(false, [&](SceneObject& o) {
        WayKind kind = WayKind::Zone;
        const auto rank = o.isDestroyRequested() ? std::nullopt : rankOf(o, kind);
        if (rank) {
            Best& b = best[static_cast<std::size_t>(*rank)];
            const float d = flatDistance(o.transform().position(), from);
            if (d < b.distance) {
                b = {&o, kind, d};
            }
        }
        return true;
    });
    // A zone that takes the player but lies beyond his reach comes after the counted ones.
    const Best& open = best[kOpenZone];
    const bool openReachable = open.object && reachable(runtime, *open.object, from);
    for (int rank = 0; rank < kRanks; ++rank) {
        const Best& b = best[static_cast<std::size_t>(rank)];
        if (b.object && (rank != kOpenZone || openReachable)) {
            return WayTarget{Ref<SceneObject>(b.object), b.kind};
        }
        if (rank == kCounted && open.object && !openReachable) {
            return WayTarget{Ref<SceneObject>(open.object), open.kind};
        }
    }
    return std::nullopt;
}

bool WayFinder::reachable(Runtime& runtime, SceneObject& zone, Vector3 from) {
    const double now = runtime.time().time();
    if (lookedUp_.get() == &zone && now - lookedUpAt_ < kWayKnownFor) {
        return reachable_;
    }
    const Navigation* navigation = runtime.findService<Navigation>();
    std::vector<Vector3> corners;
    const NavPathStatus way = navigation
                                  ? navigation->findPath(from, zone.transform().position(), corners)
                                  : NavPathStatus::Invalid;
    lookedUp_ = Ref<SceneObject>(&zone);
    lookedUpAt_ = now;
    reachable_ = way != NavPathStatus::Partial;
    return reachable_;
}

} // namespace canopy

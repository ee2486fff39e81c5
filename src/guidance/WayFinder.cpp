/*
 * Picks the object to guide the player to by scanning the runtime's objects afresh on each find
 * call. rankOf places an object in one of four ranks from its tags, then from its components and
 * the level's counters; find keeps the nearest of each rank and returns the one from the best rank
 * that has any. An open zone found to be out of reach drops behind the counted targets but stays
 * ahead of the waiting zones. Only the path answer is cached between calls.
 */
#include "guidance/WayFinder.hpp"

#include "actors/CharacterStats.hpp"
#include "actors/EnemyAiController.hpp"
#include "actors/StoneManager.hpp"
#include "actors/TreeManager.hpp"
#include "missions/ConversationManager.hpp"
#include "missions/ConversationManagerDestroyable.hpp"
#include "missions/CounterManager.hpp"
#include "missions/FinishLine.hpp"
#include "platform/navigation/Navigation.hpp"
#include "platform/registry/TypeRegistry.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/scene/SceneObject.hpp"

#include <array>
#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

namespace canopy {

namespace {

// The order is the priority: find walks the ranks from the lowest value up. kRanks has to stay
// last, as it sizes the array there.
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
    // Without counters, or with the task completed, no tree, stone or warrior is a target.
    const CounterManager* counters = CounterManager::instance.get();
    if (!counters || CounterManager::counterCompleted) {
        return false;
    }
    switch (kind) {
    case WayKind::Tree:
        // With a total of 5, standing trees are targets up to a count of 4 and stop being so at 5.
        return CounterManager::treeCounter < counters->totalTrees;
    case WayKind::Stone:
        return CounterManager::stoneCounter < counters->totalStones;
    case WayKind::Warrior:
        return CounterManager::enemyCounter < counters->totalEnemies;
    // These kinds are ranked without a count. Naming them instead of using a default lets a
    // compiler warn about a kind added later and not handled here.
    case WayKind::Zone:
    case WayKind::Talker:
        break;
    }
    return false;
}

/// What an object's components make of it, read off their registered types: every object
/// of the level is asked every frame, so the types are compared rather than cast.
struct Makeup {
    bool finishLine = false;
    bool talker = false;
    const TreeManager* tree = nullptr;
    const StoneManager* stone = nullptr;
    const CharacterStats* stats = nullptr;
    bool fights = false;
};

Makeup makeupOf(const SceneObject& o, const WayFinder::TargetTypes& types) {
    Makeup m;
    for (const auto& c : o.components()) {
        // Types are compared for identity, so a component of a class derived from one of these
        // does not match. The same match is what makes the static_casts below valid.
        const TypeInfo* type = &c->type();
        // A component on its way out no longer gives its object a role, even while it is still in
        // the list.
        if (c->isDestroyRequested()) {
            continue;
        }
        if (type == types.finishLine) {
            m.finishLine = true;
        } else if (type == types.talker || type == types.talkerDestroyable) {
            m.talker = true;
        } else if (type == types.tree) {
            m.tree = static_cast<const TreeManager*>(c.get());
        } else if (type == types.stone) {
            m.stone = static_cast<const StoneManager*>(c.get());
        } else if (type == types.stats) {
            m.stats = static_cast<const CharacterStats*>(c.get());
        } else if (type == types.fighter) {
            m.fights = true;
        }
    }
    return m;
}

/// A tree still standing, a stone not yet broken or a warrior still on his feet, as kind.
std::optional<WayKind> countedKind(const Makeup& m) {
    // The first kind present settles it: a fallen tree gives none without a look at the stone or
    // the stats.
    if (m.tree) {
        return m.tree->isFallen ? std::nullopt : std::optional(WayKind::Tree);
    }
    if (m.stone) {
        return m.stone->isBroken ? std::nullopt : std::optional(WayKind::Stone);
    }
    // Stats alone are not enough; they must come with an EnemyAiController, so other characters
    // that have health are not taken for warriors.
    if (m.stats && m.fights) {
        return m.stats->getCurrentHealth() > 0 ? std::optional(WayKind::Warrior) : std::nullopt;
    }
    return std::nullopt;
}

/// A villager whose conversation has not revealed what it holds yet.
bool waitingToTalk(const SceneObject& o, const Makeup& m) {
    // The first child still being inactive is the sign that the talk is to come. The count is
    // checked first so that child(0) is not asked of an object without children.
    return m.talker && o.childCount() > 0 && !o.child(0).activeSelf();
}

// Height is left out, so a target on a ledge overhead counts as near.
float flatDistance(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

/// Where an object stands in the order of targets, or none for one that is not a target now.
std::optional<Rank> rankOf(const SceneObject& o, const WayFinder::TargetTypes& types,
                           WayKind& kind) {
    // Tags come before components: a tagged object is a zone whatever it carries, and the walk
    // over its components is saved. kind is written only on the paths that return a rank.
    if (taggedOneOf(o, kOpenZones)) {
        kind = WayKind::Zone;
        return kOpenZone;
    }
    if (taggedOneOf(o, kWaitingZones)) {
        kind = WayKind::Zone;
        return kWaitingZone;
    }
    const Makeup m = makeupOf(o, types);
    if (m.finishLine) {
        kind = WayKind::Zone;
        return kOpenZone;
    }
    if (waitingToTalk(o, m)) {
        kind = WayKind::Talker;
        return kTalker;
    }
    if (const auto counted = countedKind(m); counted && stillCounted(*counted)) {
        kind = *counted;
        return kCounted;
    }
    return std::nullopt;
}

} // namespace

WayFinder::WayFinder() {
    const TypeRegistry& registry = TypeRegistry::global();
    types_ = {.finishLine = registry.find<FinishLine>(),
              .talker = registry.find<ConversationManager>(),
              .talkerDestroyable = registry.find<ConversationManagerDestroyable>(),
              .tree = registry.find<TreeManager>(),
              .stone = registry.find<StoneManager>(),
              .stats = registry.find<CharacterStats>(),
              .fighter = registry.find<EnemyAiController>()};
}

std::optional<WayTarget> WayFinder::find(Runtime& runtime, Vector3 from) {
    struct Best {
        SceneObject* object = nullptr;
        WayKind kind = WayKind::Zone;
        float distance = std::numeric_limits<float>::infinity();
    };
    // Each rank starts with no object at infinite distance, so the first one found is taken.
    std::array<Best, kRanks> best{};
    runtime.visitObjects(false, [&](SceneObject& o) {
        WayKind kind = WayKind::Zone;
        const auto rank = o.isDestroyRequested() ? std::nullopt : rankOf(o, types_, kind);
        if (rank) {
            Best& b = best[static_cast<std::size_t>(*rank)];
            const float d = flatDistance(o.transform().position(), from);
            // Strictly nearer, so of two objects equally far away the one visited first stays.
            if (d < b.distance) {
                b = {&o, kind, d};
            }
        }
        return true;
    });
    // A zone that takes the player but lies beyond his reach comes after the counted ones.
    const Best& open = best[kOpenZone];
    // Asked only about the nearest open zone, which keeps it to one path query at most per call.
    const bool openReachable = open.object && reachable(runtime, *open.object, from);
    for (int rank = 0; rank < kRanks; ++rank) {
        const Best& b = best[static_cast<std::size_t>(rank)];
        if (b.object && (rank != kOpenZone || openReachable)) {
            return WayTarget{Ref<SceneObject>(b.object), b.kind};
        }
        // Comes after the return above, so it is reached only when no talker or counted target was
        // found. With a tree left to fell the tree wins; with none, the unreachable zone is
        // returned here before the waiting zones get their turn.
        if (rank == kCounted && open.object && !openReachable) {
            return WayTarget{Ref<SceneObject>(open.object), open.kind};
        }
    }
    return std::nullopt;
}

bool WayFinder::reachable(Runtime& runtime, SceneObject& zone, Vector3 from) {
    const double now = runtime.time().time();
    // The cached answer belongs to one zone and lasts kWayKnownFor on the runtime's clock. The
    // starting point is not compared, so a move by the player shows in the answer only once that
    // time is over or another zone is asked about.
    if (lookedUp_.get() == &zone && now - lookedUpAt_ < kWayKnownFor) {
        return reachable_;
    }
    const Navigation* navigation = runtime.findService<Navigation>();
    std::vector<Vector3> corners;
    const NavPathStatus way = navigation
                                  ? navigation->findPath(from, zone.transform().position(), corners)
                                  : NavPathStatus::Invalid;
    // Covers a missing Navigation service as well as a query without a usable answer. Returning
    // true keeps the zone in first place while nothing speaks against it.
    if (way == NavPathStatus::Invalid) {
        lookedUp_ = {}; // No mesh yet (or the player off it): asked again next frame.
        return true;
    }
    lookedUp_ = Ref<SceneObject>(&zone);
    lookedUpAt_ = now;
    // Invalid has already returned, so any other status than Complete marks the zone as out of
    // reach, and that answer is cached like a positive one.
    reachable_ = way == NavPathStatus::Complete;
    return reachable_;
}

} // namespace canopy

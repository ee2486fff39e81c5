/*
 * Registers an asset type with two per-level tables and refuses to load it when either has fewer
 * entries than the level count.
 */
#include "session/KestrelStudio.hpp"

#include "platform/data/LoadError.hpp"
#include "platform/registry/TypeBuilder.hpp"

namespace canopy {

void KestrelStudio::describe(TypeBuilder<KestrelStudio>& t) {
    using K = KestrelStudio;
    t.fields<&K::levelTimes, &K::levelObjectives>();
}

void KestrelStudio::onLoaded() {
    // Only a short table is refused; extra entries pass. Times are checked first, so an asset
    // short in both reports levelTimes alone.
    if (levelTimes.size() < kLevelCount) {
        throw LoadError(path(), "KestrelStudio.levelTimes",
                        "needs a countdown for each of the " + std::to_string(kLevelCount) +
                            " levels");
    }
    if (levelObjectives.size() < kLevelCount) {
        throw LoadError(path(), "KestrelStudio.levelObjectives",
                        "needs an objective for each of the " + std::to_string(kLevelCount) +
                            " levels");
    }
}

namespace {
const TypeRegistration<KestrelStudio> registration("KestrelStudio");
} // namespace

} // namespace canopy

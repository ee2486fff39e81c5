/*
 * Makes the per-level times and objectives loadable as an asset, and checks after loading that a
 * valid level index finds an entry in both.
 */
#include "session/LevelConfiguration.hpp"

#include "platform/data/LoadError.hpp"
#include "platform/registry/TypeBuilder.hpp"

namespace canopy {

void LevelConfiguration::describe(TypeBuilder<LevelConfiguration>& t) {
    using K = LevelConfiguration;
    t.fields<&K::levelTimes, &K::levelObjectives>();
}

void LevelConfiguration::onLoaded() {
    // With kLevelCount at 10, nine entries throw and eleven pass.
    if (levelTimes.size() < kLevelCount) {
        // The message uses the registered type name, which differs from the class name.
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
const TypeRegistration<LevelConfiguration> registration("KestrelStudio");
} // namespace

} // namespace canopy

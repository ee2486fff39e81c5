#pragma once
// The level configuration: the countdown length and the objective text of each level, by
// level index. A data asset (assets/config/kestrel.json, registered as "KestrelStudio")
// read by the gameplay scene.

#include "platform/data/Asset.hpp"

#include <string>
#include <vector>

namespace canopy {

template <class T> class TypeBuilder;

class LevelConfiguration : public Asset {
public:
    static void describe(TypeBuilder<LevelConfiguration>& t);
    static constexpr int kLevelCount = 10;

    std::vector<int> levelTimes;
    std::vector<std::string> levelObjectives;

    /// Both tables need an entry for every level; a short table is a broken asset.
    void onLoaded() override;
};

} // namespace canopy

#pragma once
// Enemy waves of a level: releases the level's enemy groups one after another, keeps the
// enemy-death line and, once it is full, pays the head-shot reward and completes the level.
// Registered as "EnemyCOunter". Its counts are class-wide; a dying enemy reports itself
// through countDeath.

#include "platform/core/Ref.hpp"
#include "platform/scene/Component.hpp"

#include <vector>

namespace canopy {

class GameManager;
class Text;

class EnemyWaveCounter : public Component {
public:
    static void describe(TypeBuilder<EnemyWaveCounter>& t);

    static constexpr int kHeadShotCash = 500;
    static constexpr double kRewardSeconds = 1;
    static constexpr double kCompletionSeconds = 4;

    static inline int deathCount = 0;
    static inline int headShots = 0;
    /// Request to release the next group; consumed in the next frame.
    static inline bool releaseRequested = false;

    int totalEnemies = 0;
    Ref<Text> deathCountText;
    Ref<GameManager> mGameManager;
    std::vector<Ref<SceneObject>> groups;
    int startindex = 0;

    /// An enemy has died: one more on the line, and the next group is asked for.
    void countDeath();
    void releaseNextGroup();
    void showDeaths();
    void payHeadShotReward();
    /// The delayed completion: nothing once the level has ended.
    void levelComplete();

protected:
    void onStart() override;
    void onUpdate() override;

private:
    int nextGroup = 0;
};

} // namespace canopy

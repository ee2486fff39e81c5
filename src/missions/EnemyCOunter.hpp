#pragma once
// Enemy waves of a level: releases the level's enemy groups one after another, keeps the
// enemy-death line and, once it is full, pays the head-shot reward and completes the level.

#include "platform/core/Ref.hpp"
#include "platform/scene/Component.hpp"

#include <vector>

namespace canopy {

class GameManager;
class Text;

class EnemyCOunter : public Component {
public:
    static void describe(TypeBuilder<EnemyCOunter>& t);

    static constexpr int kHeadShotCash = 500;
    static constexpr double kRewardSeconds = 1;
    static constexpr double kCompletionSeconds = 4;

    static inline int Counter = 0;
    static inline int HeadShotCounter = 0;
    /// Request to release the next group; consumed in the next frame.
    static inline bool ActivateEnemy = false;

    int totalEnemies = 0;
    Ref<Text> CounterText;
    Ref<GameManager> mGameManager;
    std::vector<Ref<SceneObject>> InsEnemy;
    int startindex = 0;

    void AnimalActivator();
    void EnemiesDeathCounter();
    void HeadShotCashEarned();
    void levelComplete();

protected:
    void onStart() override;
    void onUpdate() override;

private:
    int Enemycounter = 0;
};

} // namespace canopy

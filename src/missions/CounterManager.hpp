#pragma once
// The level's objective counts (trees felled, stones broken, enemies killed) against their
// totals: it writes each count's line and raises `counterCompleted` once all three are met.
// The world actors raise the counts and then call TreeDownCounter on `instance`.

#include "platform/core/Ref.hpp"
#include "platform/scene/Component.hpp"

#include <string>

namespace canopy {

class GameManager;
class Text;

class CounterManager : public Component {
public:
    static void describe(TypeBuilder<CounterManager>& t);

    /// The most recently created counter manager.
    static inline Ref<CounterManager> instance;
    static inline int treeCounter = 0;
    static inline int stoneCounter = 0;
    static inline int enemyCounter = 0;
    static inline bool counterCompleted = false;

    Ref<GameManager> mGameManager;
    int totalTrees = 0;
    Ref<Text> treeCounterText;
    int totalStones = 0;
    Ref<Text> stoneCounterText;
    int totalEnemies = 0;
    Ref<Text> enemyCounterText;

    void TreeDownCounter();
    void levelComplete();

    /// "count / total", as every counter shows it.
    static std::string counterLine(int count, int total);
    /// Every count has reached its total (a total of 0 or below is met from the start).
    static bool totalsReached(int trees, int totalTrees, int stones, int totalStones, int enemies,
                              int totalEnemies);

protected:
    void onCreate() override;
    void onStart() override;
};

} // namespace canopy

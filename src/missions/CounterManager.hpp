#pragma once
// The level's objective counts (trees felled, stones broken, enemies killed) against their
// totals: it writes each count's line and raises `counterCompleted` once all three are met.
// The counts are its class-wide values: the world actors report a felled tree, a broken
// stone or a kill through counted(), which also refreshes the lines on `instance`.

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

    enum class Counted { Tree, Stone, Enemy };
    /// One more of `what`, and the lines of `instance` refreshed; false when there is no
    /// manager to show it (the count still rises).
    static bool counted(Counted what);

    Ref<GameManager> mGameManager;
    int totalTrees = 0;
    Ref<Text> treeCounterText;
    int totalStones = 0;
    Ref<Text> stoneCounterText;
    int totalEnemies = 0;
    Ref<Text> enemyCounterText;

    /// Writes the three lines and raises the completion once every total is met.
    void refreshCounters();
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

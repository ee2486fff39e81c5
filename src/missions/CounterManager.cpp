/*
 * Keeps the class-wide counts of trees, stones and enemies and compares them with the totals of
 * the current instance. A report enters through counted, which raises one count and has the
 * instance rewrite its lines; the same refresh raises counterCompleted when all totals are met.
 * onCreate and onStart clear this state, because static values outlive any single manager.
 */
#include "missions/CounterManager.hpp"

#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/ui/Text.hpp"
#include "session/GameManager.hpp"

namespace canopy {

void CounterManager::describe(TypeBuilder<CounterManager>& t) {
    using C = CounterManager;
    t.classFields<&C::instance, &C::treeCounter, &C::stoneCounter, &C::enemyCounter,
                  &C::counterCompleted>()
        .fields<&C::mGameManager, &C::totalTrees>()
        .requiredFields<&C::treeCounterText>()
        .fields<&C::totalStones>()
        .requiredFields<&C::stoneCounterText>()
        .fields<&C::totalEnemies>()
        .requiredFields<&C::enemyCounterText>()
        .operation("TreeDownCounter", &C::refreshCounters)
        .operations<&C::levelComplete>();
}

// The count rises before the instance is looked up, so the refresh already shows the new value.
bool CounterManager::counted(Counted what) {
    switch (what) {
    case Counted::Tree:
        treeCounter += 1;
        break;
    case Counted::Stone:
        stoneCounter += 1;
        break;
    case Counted::Enemy:
        enemyCounter += 1;
        break;
    }
    if (!instance) {
        return false;
    }
    instance->refreshCounters();
    return true;
}

void CounterManager::onCreate() {
    instance = Ref<CounterManager>(this);
    // Lowered here and nowhere else in this class: refreshCounters can only raise it.
    counterCompleted = false;
}

void CounterManager::onStart() {
    mGameManager = runtime().findComponent<GameManager>();
    treeCounter = 0;
    stoneCounter = 0;
    enemyCounter = 0;
    // Has to follow the resets, or counts left from an earlier manager could meet the new totals.
    // With all three totals at 0 it raises the completion right away.
    refreshCounters();
}

void CounterManager::refreshCounters() {
    treeCounterText->setText(counterLine(treeCounter, totalTrees));
    stoneCounterText->setText(counterLine(stoneCounter, totalStones));
    enemyCounterText->setText(counterLine(enemyCounter, totalEnemies));
    if (totalsReached(treeCounter, totalTrees, stoneCounter, totalStones, enemyCounter,
                      totalEnemies)) {
        counterCompleted = true;
    }
}

void CounterManager::levelComplete() {
    // The manager is looked up once in onStart and may be absent, in which case the call is logged
    // and dropped.
    if (!mGameManager) {
        runtime().log().error("CounterManager on " + object().path() + ": no GameManager");
        return;
    }
    mGameManager->levelComplete();
}

std::string CounterManager::counterLine(int count, int total) {
    return std::to_string(count) + " / " + std::to_string(total);
}

// With totals of 3 trees, 0 stones and 2 enemies, counts of 3, 0 and 2 are enough; counts above a
// total also pass.
bool CounterManager::totalsReached(int trees, int totalTrees, int stones, int totalStones,
                                   int enemies, int totalEnemies) {
    return trees >= totalTrees && stones >= totalStones && enemies >= totalEnemies;
}

namespace {
const TypeRegistration<CounterManager> registration("CounterManager");
} // namespace

} // namespace canopy

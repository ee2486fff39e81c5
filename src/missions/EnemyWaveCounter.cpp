/*
 * Releases enemy groups and counts deaths up to the end of the level. onStart activates the first
 * `startindex` groups; each countDeath then updates the line and sets a flag that onUpdate turns
 * into the next group's release. When the deaths equal the total, the head-shot reward and the
 * level's completion are scheduled by name. The counts and the flag are static, so onStart resets
 * them.
 */
#include "missions/EnemyWaveCounter.hpp"

#include "missions/CounterManager.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/ui/Text.hpp"
#include "session/GameManager.hpp"

namespace canopy {

namespace {

// Guards the loop in onStart, which indexes `groups` without a bounds test. With 2 groups, a
// startindex of 2 passes and 3 is reported.
std::string checkStartIndex(const EnemyWaveCounter& c) {
    if (c.startindex > static_cast<int>(c.groups.size())) {
        return "EnemyCOunter.startindex " + std::to_string(c.startindex) + " is beyond its " +
               std::to_string(c.groups.size()) + " InsEnemy groups";
    }
    return "";
}

} // namespace

void EnemyWaveCounter::describe(TypeBuilder<EnemyWaveCounter>& t) {
    using E = EnemyWaveCounter;
    // The registered names differ from the member names, and invoke in showDeaths uses the
    // registered ones; renaming an operation here means changing the string there too.
    t.classField("Counter", &E::deathCount)
        .classField("HeadShotCounter", &E::headShots)
        .classField("ActivateEnemy", &E::releaseRequested)
        .fields<&E::totalEnemies>()
        .requiredField("CounterText", &E::deathCountText)
        .fields<&E::mGameManager>()
        .requiredField("InsEnemy", &E::groups)
        .fields<&E::startindex>()
        .field("Enemycounter", &E::nextGroup)
        .operation("AnimalActivator", &E::releaseNextGroup)
        .operation("EnemiesDeathCounter", &E::showDeaths)
        .operation("HeadShotCashEarned", &E::payHeadShotReward)
        .operations<&E::levelComplete>()
        .check(checkStartIndex);
}

void EnemyWaveCounter::onStart() {
    releaseRequested = false;
    for (int i = 0; i < startindex; ++i) {
        nextGroup += 1;
        groups[static_cast<std::size_t>(i)]->setActive(true);
    }
    deathCount = 0;
    headShots = 0;
    mGameManager = runtime().findComponent<GameManager>();
    // Written directly and not through showDeaths, so a total of 0 does not schedule the
    // completion at the start.
    deathCountText->setText(CounterManager::counterLine(deathCount, totalEnemies));
}

void EnemyWaveCounter::onUpdate() {
    if (releaseRequested) {
        // Lowered first, so that a death reported during the release still brings in another group
        // in the next frame.
        releaseRequested = false;
        releaseNextGroup();
    }
}

void EnemyWaveCounter::countDeath() {
    deathCount += 1;
    // Each removal brings in the next group.
    releaseRequested = true;
    showDeaths();
}

// Deaths within one frame share a single flag and so release one group between them.
void EnemyWaveCounter::releaseNextGroup() {
    if (nextGroup >= 0 && nextGroup < static_cast<int>(groups.size())) {
        if (const Ref<SceneObject>& group = groups[static_cast<std::size_t>(nextGroup)]) {
            group->setActive(true);
        } else {
            // Removed before its turn (a group that was out from the start and fell).
            runtime().log().error("EnemyCOunter on " + object().path() + ": group " +
                                  std::to_string(nextGroup) + " is gone");
        }
    }
    // Advances past a missing group as well, so that it cannot hold up the groups behind it.
    nextGroup += 1;
}

void EnemyWaveCounter::showDeaths() {
    deathCountText->setText(CounterManager::counterLine(deathCount, totalEnemies));
    // Tests for equality, so deaths beyond the total do not schedule the reward and completion
    // again. The reward comes after 1 second and the completion after 4, which puts the cash in
    // the store first.
    if (totalEnemies == deathCount) {
        invoke("HeadShotCashEarned", kRewardSeconds);
        invoke("levelComplete", kCompletionSeconds);
    }
}

// Reads the head shots when the delay is over, not when it was scheduled: 3 of them pay 1500.
void EnemyWaveCounter::payHeadShotReward() {
    GameManager::earn(runtime().store(), headShots * kHeadShotCash);
}

void EnemyWaveCounter::levelComplete() {
    if (!mGameManager) {
        runtime().log().error("EnemyCOunter on " + object().path() + ": no GameManager");
        return;
    }
    // The level may have ended in another way during the delay, so the game manager is asked
    // before completing.
    if (mGameManager->allowsScheduledEnd("completion", *this)) {
        mGameManager->levelComplete();
    }
}

namespace {
const TypeRegistration<EnemyWaveCounter> registration("EnemyCOunter");
} // namespace

} // namespace canopy

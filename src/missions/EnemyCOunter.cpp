/*
 * Activates enemy groups in list order and reacts when a level's kill count is full. onUpdate()
 * turns a raised ActivateEnemy into one AnimalActivator() call. Counter is only reset and read
 * here, so it has to be up to date before EnemiesDeathCounter() is called; that method redraws the
 * line and, on a full count, schedules the cash reward and then the completion, which goes through
 * GameManager.
 */
#include "missions/EnemyCOunter.hpp"

#include "missions/CounterManager.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/ui/Text.hpp"
#include "session/GameManager.hpp"
#include "session/SavedKeys.hpp"

namespace canopy {

namespace {

std::string checkStartIndex(const EnemyCOunter& c) {
    if (c.startindex > static_cast<int>(c.InsEnemy.size())) {
        return "EnemyCOunter.startindex " + std::to_string(c.startindex) + " is beyond its " +
               std::to_string(c.InsEnemy.size()) + " InsEnemy groups";
    }
    return "";
}

} // namespace

void EnemyCOunter::describe(TypeBuilder<EnemyCOunter>& t) {
    using E = EnemyCOunter;
    t.classFields<&E::Counter, &E::HeadShotCounter, &E::ActivateEnemy>()
        .fields<&E::totalEnemies>()
        .requiredFields<&E::CounterText>()
        .fields<&E::mGameManager>()
        .requiredFields<&E::InsEnemy>()
        .fields<&E::startindex, &E::Enemycounter>()
        .operations<&E::AnimalActivator, &E::EnemiesDeathCounter, &E::HeadShotCashEarned,
                    &E::levelComplete>()
        .check(checkStartIndex);
}

void EnemyCOunter::onStart() {
    ActivateEnemy = false;
    for (int i = 0; i < startindex; ++i) {
        Enemycounter += 1;
        InsEnemy[static_cast<std::size_t>(i)]->setActive(true);
    }
    // The counters are static and keep their values from one level run to the next. They are
    // zeroed before the text is set, or the first line would show the old count.
    Counter = 0;
    HeadShotCounter = 0;
    mGameManager = runtime().findComponent<GameManager>();
    CounterText->setText(CounterManager::counterLine(Counter, totalEnemies));
}

void EnemyCOunter::onUpdate() {
    if (ActivateEnemy) {
        ActivateEnemy = false;
        AnimalActivator();
    }
}

void EnemyCOunter::AnimalActivator() {
    if (Enemycounter >= 0 && Enemycounter < static_cast<int>(InsEnemy.size())) {
        if (const Ref<SceneObject>& group = InsEnemy[static_cast<std::size_t>(Enemycounter)]) {
            group->setActive(true);
        } else {
            // Removed before its turn (a group that was out from the start and fell).
            runtime().log().error("EnemyCOunter on " + object().path() + ": group " +
                                  std::to_string(Enemycounter) + " is gone");
        }
    }
    // The index advances whether or not a group was activated, so a removed group costs one
    // request and the next request reaches its successor.
    Enemycounter += 1;
}

void EnemyCOunter::EnemiesDeathCounter() {
    CounterText->setText(CounterManager::counterLine(Counter, totalEnemies));
    // Tested for equality: with 10 enemies, calls made at Counter 9 or 11 schedule nothing, and a
    // call at 10 schedules both steps.
    if (totalEnemies == Counter) {
        // The methods are named by strings the compiler cannot check, so a rename has to be
        // repeated here. The cash is due after 1 second and the completion after 4, so the new
        // total is stored before the level ends.
        invoke("HeadShotCashEarned", kRewardSeconds);
        invoke("levelComplete", kCompletionSeconds);
    }
}

void EnemyCOunter::HeadShotCashEarned() {
    // Three head shots add 1500. The store receives the new total, not the amount added.
    GameManager::PLAYER_CASH += HeadShotCounter * kHeadShotCash;
    runtime().store().setInt(SavedKeys::kPlayerCash, GameManager::PLAYER_CASH);
}

void EnemyCOunter::levelComplete() {
    if (!mGameManager) {
        runtime().log().error("EnemyCOunter on " + object().path() + ": no GameManager");
        return;
    }
    mGameManager->levelComplete();
}

namespace {
const TypeRegistration<EnemyCOunter> registration("EnemyCOunter");
} // namespace

} // namespace canopy

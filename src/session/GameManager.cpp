/*
 * Takes a level from its briefing to its end: it shows the panels, sets the time scale, pauses the
 * countdown, pays the reward, and saves stars and unlocked levels. onCreate hides the panels and
 * onStart then opens the briefing, which hideObjective closes. The end panels double as the record
 * of how the level ended, which endShown reads back. Cash is kept in PLAYER_CASH and written to
 * the store on each change, so loadCash has to run before earn or spend.
 */
#include "session/GameManager.hpp"

#include "advertising/AdScript.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/data/AssetTraits.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/scene/SceneLoader.hpp"
#include "platform/store/SettingsStore.hpp"
#include "platform/ui/Text.hpp"
#include "session/LevelConfiguration.hpp"
#include "session/PlayerPositionManager.hpp"
#include "session/SavedKeys.hpp"
#include "session/TimeManager.hpp"

namespace canopy {

void GameManager::describe(TypeBuilder<GameManager>& t) {
    using G = GameManager;
    // Some registered names are spelled differently from their members, such as starsRecieved for
    // starsReceived. The string is the name the registry gets, so correcting its spelling would
    // change that name.
    t.field("mKestrel", &G::levelConfig)
        .fields<&G::mAudioSource, &G::bgMusic, &G::levelCompleteSound>()
        .field("starsRecieved", &G::starsReceived)
        .fields<&G::onStars, &G::mTimeManager, &G::isPlayerReached, &G::cashEarn, &G::pauseMenu,
                &G::levelFailedMenu, &G::levelCompleteMenu, &G::timesUp, &G::objectiveMenu,
                &G::objText>()
        .classFields<&G::PLAYER_CASH, &G::Scene>()
        .operations<&G::objectiveSetter, &G::showObjectives>()
        .operation("readForGame", &G::readyForGame)
        .operations<&G::hideObjective, &G::pauseGame, &G::resumeGame, &G::timesUpNow,
                    &G::levelFailed>()
        .operation("oppnentWon", &G::opponentWon)
        .operations<&G::levelComplete, &G::cashEarned, &G::showOnStars, &G::hideOnStars>()
        .operation("savingStartToPrefs", &G::saveStars)
        .operations<&G::unlockLevels, &G::playLevelCompleteSounds, &G::nextLevel, &G::restartGame,
                    &G::backToMain>();
}

void GameManager::loadCash(SettingsStore& store) {
    PLAYER_CASH = store.getInt(SavedKeys::kPlayerCash);
}

void GameManager::earn(SettingsStore& store, int amount) {
    PLAYER_CASH += amount;
    store.setInt(SavedKeys::kPlayerCash, PLAYER_CASH);
}

bool GameManager::spend(SettingsStore& store, int price) {
    // A price equal to the balance is accepted: 500 from 500 leaves 0. A refusal changes neither
    // the balance nor the store.
    if (PLAYER_CASH < price) {
        return false;
    }
    PLAYER_CASH -= price;
    store.setInt(SavedKeys::kPlayerCash, PLAYER_CASH);
    return true;
}

void GameManager::onCreate() {
    // Pausing and ending a level change the time scale, and restartGame leaves it as it is, so a
    // new level starts by setting it back.
    runtime().time().setTimeScale(1.0);
    for (const Ref<SceneObject>& panel :
         {pauseMenu, levelFailedMenu, levelCompleteMenu, objectiveMenu, timesUp}) {
        panel->setActive(false);
    }
    isPlayerReached = false;
    objectiveSetter(PlayerPositionManager::currentLevel);
}

void GameManager::onStart() {
    loadCash(runtime().store());
    hideOnStars();
    showObjectives();
    mAudioSource->setClip(bgMusic);
    mAudioSource->play();
    AdScript::Instance()->BannerTopCenter();
}

void GameManager::objectiveSetter(int number) {
    // A number outside the configured levels leaves the text as it was.
    if (number >= 0 && number < LevelConfiguration::kLevelCount) {
        objText->setText(levelConfig->levelObjectives[static_cast<std::size_t>(number)]);
    }
}

void GameManager::showObjectives() {
    // hideObjective undoes all three steps: the time scale, the panel and the paused countdown.
    runtime().time().setTimeScale(kBriefingTimeScale);
    objectiveMenu->setActive(true);
    TimeManager::pauseCountdown();
}

void GameManager::readyForGame() {
    runtime().time().setTimeScale(1.0);
    hideObjective();
}

void GameManager::hideObjective() {
    objectiveMenu->setActive(false);
    runtime().time().setTimeScale(1.0);
    TimeManager::resumeCountdown();
}

void GameManager::pauseGame() {
    AdScript::Instance()->showPauseAd();
    pauseMenu->setActive(true);
    runtime().time().setTimeScale(kPausedTimeScale);
    TimeManager::pauseCountdown();
}

void GameManager::resumeGame() {
    pauseMenu->setActive(false);
    runtime().time().setTimeScale(1.0);
    TimeManager::resumeCountdown();
}

void GameManager::timesUpNow() {
    // The countdown reports on every frame once it has run out: the advertisement is asked
    // for when the time-up takes effect, not again on each frame behind its panel, where
    // every close would bring up the next.
    if (!timesUp->activeSelf()) {
        AdScript::Instance()->showFailAd();
    }
    // Comes after the test above, because it activates the panel that test looks at.
    showEndPanel(*timesUp);
    runtime().time().setTimeScale(kEndedTimeScale);
}

void GameManager::levelFailed() {
    AdScript::Instance()->showFailAd();
    showEndPanel(*levelFailedMenu);
    runtime().time().setTimeScale(kEndedTimeScale);
}

void GameManager::showEndPanel(SceneObject& panel) {
    if (panel.activeSelf()) {
        return; // The time-up reports on every frame; the cover went the first time.
    }
    panel.setActive(true);
    // The end panels let the world show through: the placement's cover must not.
    if (auto* placement = runtime().findComponent<PlayerPositionManager>()) {
        placement->hideCover();
    }
}

void GameManager::opponentWon() {
    // Once levelComplete has set isPlayerReached, an opponent's finish no longer touches the time
    // scale.
    if (!isPlayerReached) {
        runtime().time().setTimeScale(kOpponentWonTimeScale);
    }
}

void GameManager::levelComplete() {
    // The time scale and the countdown are left alone: the timer runs on behind the panel.
    runtime().log().info("count comp");
    AdScript::Instance()->showSuccessAd();
    levelCompleteMenu->setActive(true);
    cashEarned(PlayerPositionManager::currentLevel);
    isPlayerReached = true;
    // Stored before saveStars runs, since that method writes starsReceived and takes only the
    // level as its argument.
    starsReceived = mTimeManager->givingStars();
    showOnStars(starsReceived);
    saveStars(PlayerPositionManager::currentLevel);
    unlockLevels(PlayerPositionManager::currentLevel);
}

void GameManager::cashEarned(int number) {
    // A level without an entry in kRewards pays nothing and leaves the cash text alone.
    if (number < 0 || number >= static_cast<int>(kRewards.size())) {
        return;
    }
    const int amount = kRewards[static_cast<std::size_t>(number)];
    cashEarn->setText("Cash Earned " + std::to_string(amount));
    earn(runtime().store(), amount);
}

void GameManager::showOnStars(int number) {
    // Only switches stars on, so it relies on hideOnStars having cleared the row in onStart. A
    // count of 2 lights indices 0 and 1; one larger than the list lights the whole list.
    for (int i = 0; i < number && i < static_cast<int>(onStars.size()); ++i) {
        onStars[static_cast<std::size_t>(i)]->setActive(true);
    }
}

void GameManager::hideOnStars() {
    for (const Ref<SceneObject>& star : onStars) {
        star->setActive(false);
    }
}

void GameManager::saveStars(int number) {
    // A level for which SavedKeys gives no key is skipped without an error.
    if (const auto key = SavedKeys::starsKeyOf(number)) {
        runtime().store().setInt(*key, starsReceived);
    }
}

void GameManager::unlockLevels(int number) {
    if (const auto key = SavedKeys::unlockKeyAfter(number)) {
        // levelComplete and nextLevel can both get here for the same level; the second write
        // stores the same 1 again.
        runtime().store().setInt(*key, 1);
    }
}

void GameManager::playLevelCompleteSounds() {
    mAudioSource->setClip(levelCompleteSound);
    mAudioSource->play();
}

void GameManager::nextLevel() {
    // Scene tells the three exits apart, as they all load AllScenes: 0 for the main menu, 1 for a
    // restart, 2 for the next level.
    Scene = 2;
    AdScript::Instance()->showMidScene2Ad();
    levelCompleteMenu->setActive(false);
    runtime().time().setTimeScale(1.0);
    unlockLevels(PlayerPositionManager::currentLevel);
    // From level 2 this selects 3; restartGame makes no such call.
    PlayerPositionManager::selectLevel(PlayerPositionManager::currentLevel + 1);
    runtime().scenes().load("AllScenes");
}

void GameManager::restartGame() {
    Scene = 1;
    AdScript::Instance()->showMidScene1Ad();
    runtime().scenes().load("AllScenes");
}

void GameManager::backToMain() {
    Scene = 0;
    AdScript::Instance()->showMainMenuAd();
    runtime().scenes().load("AllScenes");
}

std::string_view GameManager::endShown() const {
    // The countdown runs on behind the completion panel, so the time-up panel can become active as
    // well; testing completion first keeps the answer "completed".
    if (levelCompleteMenu->activeSelf()) {
        return "completed";
    }
    if (levelFailedMenu->activeSelf()) {
        return "failed";
    }
    return timesUp->activeSelf() ? "timed out" : "";
}

bool GameManager::allowsScheduledEnd(std::string_view end, const Component& scheduler) {
    // Only answers and logs: the caller has to drop its end when this returns false. With the
    // failed panel up, for instance, a later end is refused, while the pause and briefing panels
    // do not count as an end.
    const std::string_view shown = endShown();
    if (shown.empty()) {
        return true;
    }
    runtime().log().info("GameManager: the " + std::string(end) + " scheduled by " +
                         scheduler.type().name + " on " + scheduler.object().path() +
                         " comes after the level " + std::string(shown) + ": ignored");
    return false;
}

namespace {
const TypeRegistration<GameManager> registration("GameManager");
} // namespace

} // namespace canopy

#pragma once
// The gameplay scene's controller of one run of a level: shows the objective on a world
// slowed to a crawl, pauses and resumes, enters the end states (completed, failed, time
// up), pays the reward, grades and stores the stars, unlocks the next level, and leaves for
// the menu hub with a request code that tells the hub which panel to open. The cash
// balance is its class-wide value: every change of it goes through earn and spend here.
// A level ends once: an end that was scheduled (a completion or failure on a delayed call)
// asks allowsScheduledEnd first, while direct calls do each of their steps every time.

#include "platform/core/Ref.hpp"
#include "platform/data/Asset.hpp"
#include "platform/scene/Component.hpp"

#include <array>
#include <string_view>
#include <vector>

namespace canopy {

class AudioClip;
class AudioSource;
class LevelConfiguration;
class SettingsStore;
class Text;
class TimeManager;

class GameManager : public Component {
public:
    static void describe(TypeBuilder<GameManager>& t);

    /// The cash balance in memory, the source of every stored balance.
    static inline int PLAYER_CASH = 0;
    /// The hub's request code: 0 main menu, 1 loading screen (replay), 2 level selection.
    static inline int Scene = 0;

    /// Cash paid for completing each level, by level index.
    static constexpr std::array<int, 10> kRewards = {250, 300, 300, 350, 400,
                                                     400, 450, 500, 700, 1000};
    static constexpr double kBriefingTimeScale = 0.001;
    static constexpr double kPausedTimeScale = 0.1; // Not 0: the world creeps on behind the menu.
    static constexpr double kEndedTimeScale = 0.01;
    static constexpr double kOpponentWonTimeScale = 0.3;

    /// The balance as last stored ("playerCash"), read into memory.
    static void loadCash(SettingsStore& store);
    /// Adds `amount` to the balance and stores it.
    static void earn(SettingsStore& store, int amount);
    /// Takes `price` from the balance and stores it; false, with nothing changed, when the
    /// balance is short.
    static bool spend(SettingsStore& store, int price);

    AssetRef<LevelConfiguration> levelConfig;
    Ref<AudioSource> mAudioSource;
    AssetRef<AudioClip> bgMusic;
    AssetRef<AudioClip> levelCompleteSound;
    std::vector<Ref<SceneObject>> onStars;
    Ref<TimeManager> mTimeManager;
    Ref<Text> cashEarn;
    Ref<SceneObject> pauseMenu;
    Ref<SceneObject> levelFailedMenu;
    Ref<SceneObject> levelCompleteMenu;
    Ref<SceneObject> timesUp;
    Ref<SceneObject> objectiveMenu;
    Ref<Text> objText;

    void objectiveSetter(int number);
    void showObjectives();
    void readyForGame();
    void hideObjective();
    void pauseGame();
    void resumeGame();
    void timesUpNow();
    void levelFailed();
    void opponentWon();
    void levelComplete();
    void cashEarned(int number);
    void showOnStars(int number);
    void hideOnStars();
    void saveStars(int number);
    void unlockLevels(int number);
    void playLevelCompleteSounds();
    void nextLevel();
    void restartGame();
    void backToMain();

    /// Whether a completion or failure that `scheduler` scheduled earlier may still take
    /// effect: not once the level has ended (its completion, failure or time-up panel
    /// shown). A refusal writes one log line naming the end and its scheduler.
    bool allowsScheduledEnd(std::string_view end, const Component& scheduler);

protected:
    void onCreate() override;
    void onStart() override;

private:
    /// How the level ended, as its panels show it; empty while it runs.
    std::string_view endShown() const;
    /// Shows the failure or time-up panel, with nothing of the placement's cover under it.
    void showEndPanel(SceneObject& panel);

    int starsReceived = 0;
    bool isPlayerReached = false;
};

} // namespace canopy

#pragma once
// The gameplay scene's countdown: counts the level's time down on game time while not
// paused, shows it as hours, minutes and seconds, reports the time-up to the level
// controller on every unpaused frame once it has run out, and grades a completion. The
// level controller pauses and resumes it through pauseCountdown and resumeCountdown.

#include "platform/core/Ref.hpp"
#include "platform/data/Asset.hpp"
#include "platform/scene/Component.hpp"

#include <optional>
#include <string>

namespace canopy {

class GameManager;
class LevelConfiguration;
class Text;

class TimeManager : public Component {
public:
    static void describe(TypeBuilder<TimeManager>& t);

    /// The countdown runs only while this is false.
    static inline bool isTimerPaused = true;
    /// Remaining time of the level being played, in seconds.
    static inline float maxTime = 120.0f;

    /// Above this share of the level's length left, a completion earns three stars.
    static constexpr float kThreeStarShare = 0.5f;
    /// Above this many seconds left (and not three stars), two stars.
    static constexpr float kTwoStarSeconds = 20.0f;

    static void pauseCountdown();
    static void resumeCountdown();

    AssetRef<LevelConfiguration> levelConfig;
    Ref<GameManager> mGameManager;
    Ref<Text> timeText;

    std::string formatTime(float time);
    int givingStars();
    void updatePlayerCash(int amount);

    /// "HH:MM:SS" of a number of seconds, rounded to the nearest millisecond first.
    static std::string formatDuration(float seconds);

protected:
    void onCreate() override;
    void onUpdate() override;

private:
    /// The length of the level being played, when the configuration has it.
    std::optional<float> levelLength() const;

    std::string shownTime;
};

} // namespace canopy

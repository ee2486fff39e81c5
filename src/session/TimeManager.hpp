#pragma once
// The gameplay scene's countdown: counts the level's time down on game time while not
// paused, shows it as hours, minutes and seconds, reports the time-up to the level
// controller on every unpaused frame once it has run out, and grades a completion.

#include "platform/core/Ref.hpp"
#include "platform/data/Asset.hpp"
#include "platform/scene/Component.hpp"

#include <string>

namespace canopy {

template <class T> class TypeBuilder;
class GameManager;
class KestrelStudio;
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

    AssetRef<KestrelStudio> mKestrel;
    Ref<GameManager> mGameManager;
    Ref<Text> timeText;

    std::string timeFormater(float time);
    int givingStars();
    void updatePlayerCash(int cashEarnd);

    /// "HH:MM:SS" of a number of seconds, rounded to the nearest millisecond first.
    static std::string formatDuration(float seconds);

protected:
    void onCreate() override;
    void onUpdate() override;

private:
    std::string str;
};

} // namespace canopy

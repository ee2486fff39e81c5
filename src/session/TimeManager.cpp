#include "session/TimeManager.hpp"

#include "platform/data/AssetTraits.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/ui/Text.hpp"
#include "session/GameManager.hpp"
#include "session/KestrelStudio.hpp"
#include "session/PlayerPositionManager.hpp"
#include "session/SavedKeys.hpp"

#include <cmath>
#include <cstdio>

namespace canopy {

void TimeManager::describe(TypeBuilder<TimeManager>& t) {
    t.field("mKestrel", &TimeManager::mKestrel)
        .field("mGameManager", &TimeManager::mGameManager)
        .field("timeText", &TimeManager::timeText)
        .field("str", &TimeManager::str)
        .classField("isTimerPaused", &TimeManager::isTimerPaused)
        .classField("maxTime", &TimeManager::maxTime)
        .operation("timeFormater", &TimeManager::timeFormater)
        .operation("givingStars", &TimeManager::givingStars)
        .operation("updatePlayerCash", &TimeManager::updatePlayerCash);
}

void TimeManager::onCreate() {
    const int level = PlayerPositionManager::currentLevel;
    if (level >= 0 && level < static_cast<int>(mKestrel->levelTimes.size())) {
        maxTime = static_cast<float>(mKestrel->levelTimes[static_cast<std::size_t>(level)]);
    }
}

void TimeManager::onUpdate() {
    if (isTimerPaused) {
        return;
    }
    maxTime -= runtime().time().deltaTime();
    timeText->setText(timeFormater(maxTime));
    if (maxTime <= 0) {
        // Nothing stops the countdown here: every further unpaused frame reports again.
        mGameManager->timesUpNow();
        timeText->setText("Time's UP");
    }
}

std::string TimeManager::formatDuration(float seconds) {
    // Whole milliseconds, halves away from zero, then the hours within a day.
    const long long millis = std::llround(static_cast<double>(seconds) * 1000.0);
    const long long whole = millis / 1000; // Truncates toward zero, like the parts below.
    const long long hours = (whole / 3600) % 24;
    const long long minutes = (whole / 60) % 60;
    const long long secs = whole % 60;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", hours, minutes, secs);
    return text;
}

std::string TimeManager::timeFormater(float time) {
    str = formatDuration(time);
    return str;
}

int TimeManager::givingStars() {
    // The reference is the level's own length: more than half of it left earns three stars.
    const int level = PlayerPositionManager::currentLevel;
    float length = 0;
    if (mKestrel && level >= 0 && level < static_cast<int>(mKestrel->levelTimes.size())) {
        length = static_cast<float>(mKestrel->levelTimes[static_cast<std::size_t>(level)]);
    }
    if (maxTime > length * kThreeStarShare) {
        return 3;
    }
    if (maxTime > kTwoStarSeconds) {
        return 2;
    }
    return 1;
}

void TimeManager::updatePlayerCash(int cashEarnd) {
    GameManager::PLAYER_CASH += cashEarnd;
    runtime().store().setInt(SavedKeys::kPlayerCash, GameManager::PLAYER_CASH);
}

namespace {
const TypeRegistration<TimeManager> registration("TimeManager");
} // namespace

} // namespace canopy

#include "session/TimeManager.hpp"

#include "platform/data/AssetTraits.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/ui/Text.hpp"
#include "session/GameManager.hpp"
#include "session/LevelConfiguration.hpp"
#include "session/PlayerPositionManager.hpp"

#include <cmath>
#include <cstdio>

namespace canopy {

void TimeManager::describe(TypeBuilder<TimeManager>& t) {
    using T = TimeManager;
    t.field("mKestrel", &T::levelConfig)
        .fields<&T::mGameManager, &T::timeText>()
        .field("str", &T::shownTime)
        .classFields<&T::isTimerPaused, &T::maxTime>()
        .operation("timeFormater", &T::formatTime)
        .operations<&T::givingStars, &T::updatePlayerCash>();
}

void TimeManager::pauseCountdown() {
    isTimerPaused = true;
}

void TimeManager::resumeCountdown() {
    isTimerPaused = false;
}

std::optional<float> TimeManager::levelLength() const {
    const int level = PlayerPositionManager::currentLevel;
    if (!levelConfig || level < 0 || level >= static_cast<int>(levelConfig->levelTimes.size())) {
        return std::nullopt;
    }
    return static_cast<float>(levelConfig->levelTimes[static_cast<std::size_t>(level)]);
}

void TimeManager::onCreate() {
    if (const auto length = levelLength()) {
        maxTime = *length;
    }
    // The briefing pauses the countdown before its first step: show the level's full time
    // from the first frame rather than the label's placeholder.
    if (timeText) {
        timeText->setText(formatTime(maxTime));
    }
}

void TimeManager::onUpdate() {
    if (isTimerPaused) {
        return;
    }
    maxTime -= runtime().time().deltaTime();
    timeText->setText(formatTime(maxTime));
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

std::string TimeManager::formatTime(float time) {
    shownTime = formatDuration(time);
    return shownTime;
}

int TimeManager::givingStars() {
    // The reference is the level's own length: more than half of it left earns three stars.
    if (maxTime > levelLength().value_or(0) * kThreeStarShare) {
        return 3;
    }
    if (maxTime > kTwoStarSeconds) {
        return 2;
    }
    return 1;
}

void TimeManager::updatePlayerCash(int amount) {
    GameManager::earn(runtime().store(), amount);
}

namespace {
const TypeRegistration<TimeManager> registration("TimeManager");
} // namespace

} // namespace canopy

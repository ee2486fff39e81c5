/*
 * Turns a stream of frames into one result for each appearance of an end panel. Scoreboard::watch
 * must see the frames in order: it keeps the running cash from the hub and shop displays, notices
 * the moment a panel comes up, and then reads countdown, stars and reward from that same frame.
 * The table functions only format what it stored.
 */
#include "app/autoplay/Scoreboard.hpp"

#include "app/autoplay/ScreenReading.hpp"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string_view>

namespace canopy::autoplay {

namespace {

constexpr std::string_view kCompletePanel = "GameManager/Complete/Title";
constexpr std::string_view kFailedPanel = "GameManager/Failed/Title";
constexpr std::string_view kTimeUpPanel = "GameManager/TimesUp/Title";
constexpr std::string_view kCountdown = "Timer/Time";
constexpr std::string_view kRewardLine = "GameManager/Complete/Cash";
constexpr std::string_view kHubCash = "Hub/CashPanel/Cash";
constexpr std::string_view kShopCash = "Hub/Shop/Cash";
constexpr std::string_view kRewardPrefix = "Cash Earned ";

// Skips widgets of other kinds at the same path; empty when no text shows there.
std::optional<std::string> textAt(const PlayerView& view, std::string_view path) {
    for (const SeenWidget& w : view.widgetsAt(path)) {
        if (w.kind == SeenWidgetKind::Text) {
            return w.text;
        }
    }
    return std::nullopt;
}

const char* outcomeText(LevelOutcome o) {
    switch (o) {
    case LevelOutcome::Completed:
        return "completed";
    case LevelOutcome::Failed:
        return "failed";
    case LevelOutcome::TimeUp:
        return "time up";
    }
    return "?";
}

} // namespace

std::string tableHeader() {
    return "level  result  left  stars  cash";
}

std::string tableLine(const LevelResult& r) {
    char line[96];
    std::snprintf(line, sizeof line, "%-6d %-9s %4d  %-5d %d", r.level, outcomeText(r.outcome),
                  r.left, r.stars, r.cash);
    return line;
}

// The trailing %c catches leftovers: "00:01:45" fills three fields and gives 0 + 60 + 45 = 105,
// while "00:01:45x" fills four and "1:45" only two, so both give -1.
int countdownSeconds(const std::string& text) {
    int h = 0;
    int m = 0;
    int s = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%d:%d:%d%c", &h, &m, &s, &tail) != 3) {
        return -1;
    }
    return h * 3600 + m * 60 + s;
}

// Acts on the change from no panel to a panel, so one that stays up for many frames is counted
// once. A frame without any panel has to come between two results.
bool Scoreboard::watch(const PlayerView& view) {
    // A display replaces the running total, so a reward already added is not counted twice when
    // the hub shows the new sum. Text without digits leaves the total as it was.
    for (const std::string_view display : {kHubCash, kShopCash}) {
        if (const auto text = textAt(view, display)) {
            if (const auto value = numberIn(*text)) {
                cash_ = *value;
            }
        }
    }
    const bool completed = shown(view, kCompletePanel);
    const bool failed = shown(view, kFailedPanel);
    const bool timeUp = shown(view, kTimeUpPanel);
    const bool any = completed || failed || timeUp;
    if (!any || panelShown_) {
        panelShown_ = any;
        return false;
    }
    panelShown_ = true;
    LevelResult r;
    // Failed and timed-out levels use up a number too.
    r.level = next_++;
    r.outcome = completed ? LevelOutcome::Completed
                          : (failed ? LevelOutcome::Failed : LevelOutcome::TimeUp);
    const auto countdown = textAt(view, kCountdown);
    // An unreadable countdown comes back as -1 and is stored as 0, the same as a missing one.
    r.left = countdown ? std::max(0, countdownSeconds(*countdown)) : 0;
    if (completed) {
        for (const char* star : {"GameManager/Complete/Star1", "GameManager/Complete/Star2",
                                 "GameManager/Complete/Star3"}) {
            r.stars += shown(view, star) ? 1 : 0;
        }
        if (const auto reward = textAt(view, kRewardLine);
            reward && reward->starts_with(kRewardPrefix)) {
            // Must precede the copy into r.cash below: with 250 known, "Cash Earned 100" makes the
            // row show 350.
            cash_ += numberIn(reward->substr(kRewardPrefix.size())).value_or(0);
        }
    }
    r.cash = cash_;
    results_.push_back(r);
    return true;
}

} // namespace canopy::autoplay

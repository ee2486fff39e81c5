#pragma once
// The result table of a bot's run, read off the screen as a player reads it: when a level's
// end panel appears, the countdown it showed, the lit stars and the cash after it (the hub's
// cash display, plus the completion panel's reward line). The bot's run and a replay of it
// keep the same scoreboard, so both print the same table. Depends on PlayerView.

#include "app/PlayerView.hpp"

#include <string>
#include <vector>

namespace canopy::autoplay {

enum class LevelOutcome { Completed, Failed, TimeUp };

struct LevelResult {
    int level = 0;
    LevelOutcome outcome = LevelOutcome::Completed;
    int left = 0; // Whole seconds on the countdown when the end panel appeared.
    int stars = 0;
    int cash = 0;
};

/// "level  result  left  stars  cash"
std::string tableHeader();
/// "1      completed  105  3      250"
std::string tableLine(const LevelResult& result);
/// "00:01:45" as 105; -1 for any other text.
int countdownSeconds(const std::string& text);

class Scoreboard {
public:
    /// The run plays levels `first` onwards in order: the n-th end panel is level first + n.
    explicit Scoreboard(int first) : next_(first) {}

    /// Looks at one frame; true when an end panel appeared in it (results() grew by one).
    bool watch(const PlayerView& view);
    const std::vector<LevelResult>& results() const { return results_; }
    /// The cash the run has seen: the hub's display, then each reward on top of it.
    int cash() const { return cash_; }

private:
    int next_;
    int cash_ = 0;
    bool panelShown_ = false;
    std::vector<LevelResult> results_;
};

} // namespace canopy::autoplay

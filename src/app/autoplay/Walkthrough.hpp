#pragma once
// The levels as a player who has read a walkthrough knows them: per level, its steps in
// order, as data. Each step names its target among what is visible (nearest first), and is
// done when the screen says so. Depends on nothing but the standard library.

#include <string_view>
#include <vector>

namespace canopy::autoplay {

enum class StepKind {
    GoTo,     // Walk into the zone until it is gone (or the level ends).
    Fell,     // Strike the tree from its east side until it has fallen.
    Break,    // Strike the stone until it is gone.
    Fight,    // Fight the warrior until his health bar is empty.
    Complete, // Walk into the zone once every counter line shown is full (it takes the player
              // only then).
};

struct Step {
    StepKind kind = StepKind::GoTo;
    std::string_view target; // A name in the level's group (`Levels/LevelN/...`).
};

struct LevelWalk {
    int level = 0; // 1 to 10.
    std::vector<Step> steps;
};

/// The levels the walkthrough covers, in order.
const std::vector<LevelWalk>& walkthrough();
/// The steps of one level; empty when the walkthrough does not cover it.
const LevelWalk* walkOf(int level);

} // namespace canopy::autoplay

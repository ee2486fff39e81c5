#pragma once
// Runs the bot (`--autoplay [--levels A-B] [--record FILE]`) or a replay of its inputs
// (`--replay FILE`) headless: a fresh store, the frame in the bot's order, the result table.
// Depends on the command line, the game runtime, the pointer relay and src/app/autoplay/.

#include "app/CommandLine.hpp"

namespace canopy {

/// Exit status: 0 when every level played was completed, 1 at the first that was not (after
/// its line), 2 when the run could not start.
int runAutoplay(const CommandLine& cl);
int runReplay(const CommandLine& cl);

} // namespace canopy

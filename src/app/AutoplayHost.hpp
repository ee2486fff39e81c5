#pragma once
// Runs the bot (`--autoplay [--levels A-B] [--record FILE]`) or a replay of its inputs
// (`--replay FILE`): a fresh store, the frame in the bot's order, the result table. Headless
// by default; a window plays the same run through an AutoplayStage of its own (the same
// input source, the same pointer relay, the same fixed frame time, so the run repeats and
// replays exactly). Depends on the command line, the game runtime, the pointer relay and
// src/app/autoplay/.

#include "app/CommandLine.hpp"
#include "platform/scene/Runtime.hpp"

namespace canopy {

/// Where a bot's run plays: it makes the runtime and runs (and shows) its frames.
class AutoplayStage {
public:
    virtual ~AutoplayStage() = default;
    /// The runtime the run plays in, made from `options` at `width` x `height` pixels; null
    /// when it cannot be made (the reason written to the error stream).
    virtual Runtime* open(const RuntimeOptions& options, int width, int height) = 0;
    /// Runs one frame of `dt` seconds on the runtime open() made, and shows it; false when
    /// the run must stop (the window was closed).
    virtual bool frame(double dt) = 0;
    /// Frees the runtime (and the window) before the run's store is removed.
    virtual void close() = 0;

protected:
    AutoplayStage() = default;
};

/// Exit status: 0 when every level played was completed, 1 at the first that was not (after
/// its line), 2 when the run could not start, 3 when the stage could not open. Without a
/// stage, the run is headless.
int runAutoplay(const CommandLine& cl, AutoplayStage* stage = nullptr);
int runReplay(const CommandLine& cl, AutoplayStage* stage = nullptr);

} // namespace canopy

#pragma once
// One run of the bot (`--autoplay`) or of a replay of its inputs (`--replay`), played one frame
// at a time, so that a loop of its own (the headless run, a window) or the browser's
// animation frames can drive it:
//
//     int status = 0;
//     auto run = AutoplayRun::startBot(cl, stage, status);
//     while (run && !run->step(status)) {
//     }
//
// It keeps a fresh store in a temporary folder (or the command line's folder), writes the
// unlock keys of `--levels`, prints the result table as it goes and answers the exit status.
// Depends on the command line, the stage, the game runtime, the pointer relay and
// src/app/autoplay/.

#include "app/AutoplayHost.hpp"
#include "app/CommandLine.hpp"

#include <memory>

namespace canopy {

class AutoplayRun {
public:
    /// The bot's run of `cl` on `stage`; null when it cannot start, `status` then saying why
    /// (2: the run cannot start, 3: the stage did not open).
    static std::unique_ptr<AutoplayRun> startBot(const CommandLine& cl, AutoplayStage& stage,
                                                 int& status);
    /// The replay of `cl.replay` on `stage`; null as above.
    static std::unique_ptr<AutoplayRun> startReplay(const CommandLine& cl, AutoplayStage& stage,
                                                    int& status);
    /// Closes the stage before the run's own store is removed.
    ~AutoplayRun();
    AutoplayRun(const AutoplayRun&) = delete;
    AutoplayRun& operator=(const AutoplayRun&) = delete;

    /// Plays one frame (the first call prints the table's header). True once the run is
    /// over, with its exit status in `status`: 0 when every level played was completed, 1 at
    /// the first that was not (after its line) or when the stage stopped.
    bool step(int& status);

private:
    struct State;
    explicit AutoplayRun(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

} // namespace canopy

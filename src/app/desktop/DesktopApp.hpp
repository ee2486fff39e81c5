#pragma once
// The desktop game: runWindowed opens the window (or, with --screenshot, renders offscreen
// and writes a PNG) around the same frame loop the headless run drives.

namespace canopy {

struct CommandLine;

/// Runs the game in a window until it is closed or quits; with `cl.screenshot`, renders
/// `cl.frames` frames (default 60) at `cl.screenWidth` x `cl.screenHeight` and writes the
/// last as a PNG. Returns the exit status (2 for an unknown scene, 3 without a window).
int runWindowed(const CommandLine& cl);
/// The bot (`--autoplay`) or a replay of its recording (`--replay`) in a window: the same
/// run as headless, at the command line's fixed frame time, shown as it plays; exit statuses
/// as headless, 3 when no window can be made.
int runWindowedAutoplay(const CommandLine& cl);
/// A scenario run in a window, so its `screenshot` lines write pictures; exit statuses as a
/// headless scenario's, 3 when no window can be made.
int runWindowedScenario(const CommandLine& cl);

} // namespace canopy

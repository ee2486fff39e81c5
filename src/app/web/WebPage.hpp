#pragma once
// The page the browser build runs in, as the game sees it: the arguments its address asks
// for, the saved game's folder kept in the browser's IndexedDB, whether the page is hidden,
// its safe area, and marks on the page's performance timeline that tests and benchmarks read.
// The JavaScript side is PageLibrary.js (these functions) and PageStartup.js (what runs before
// the game: the saved game's folder read back, the console's lines). src/app/web/ only.

#include <string>
#include <vector>

namespace canopy::web {

/// Where the saved game lives: a folder of Emscripten's IDBFS, read back before main().
inline constexpr const char* kSavedGameDir = "/data";

/// The address's query as command-line arguments: "?autoplay&levels=1-3" reads as
/// {"--autoplay", "--levels", "1-3"}.
std::vector<std::string> queryArguments();

/// Copies the saved game's folder to IndexedDB, in one transaction, as it is now; a flush
/// asked for while one runs follows it.
void flushSavedGame();
/// Whether a flush is under way.
bool flushingSavedGame();

bool pageHidden();
/// The margins of the page's safe area (notches, rounded corners), in canvas pixels.
struct Insets {
    float left = 0, top = 0, right = 0, bottom = 0;
};
Insets safeAreaInsets();

/// A mark on the page's performance timeline ("canopy:title", "canopy:level").
void markTimeline(const char* name);
/// Tells the page the run is over and with which status (tests wait for it).
void reportExit(int status);

} // namespace canopy::web

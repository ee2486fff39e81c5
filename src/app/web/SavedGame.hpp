#pragma once
// The page's saved game: the store's folder (kSavedGameDir) copied to IndexedDB after the
// frames SaveFlushPolicy names, and when the page is hidden or closed. The game, and the bot
// or a scenario asked to play on the saved game (`&saved`), call it after each frame.

#include "app/SaveFlushPolicy.hpp"

namespace canopy {
class Runtime;
}

namespace canopy::web {

class SavedGame {
public:
    void afterFrame(Runtime& runtime);
    void pageHidden(Runtime& runtime);

private:
    SaveFlushPolicy policy_;
};

} // namespace canopy::web

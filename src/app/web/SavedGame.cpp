/*
 * Asks a policy, given the store's commit count and the time in seconds, whether to flush the
 * saved game, after a frame or when the page is hidden.
 */
#include "app/web/SavedGame.hpp"

#include "app/web/WebPage.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/scene/SceneLoader.hpp"

#include <emscripten.h>

namespace canopy::web {

namespace {

double secondsNow() {
    // The browser clock counts milliseconds: 2500 becomes 2.5.
    return emscripten_get_now() / 1000.0;
}

} // namespace

void SavedGame::afterFrame(Runtime& runtime) {
    if (policy_.afterFrame(runtime.store().writtenCommits(), runtime.scenes().activeSceneName(),
                           secondsNow())) {
        flushSavedGame();
    }
}

void SavedGame::pageHidden(Runtime& runtime) {
    if (policy_.onHidden(runtime.store().writtenCommits(), secondsNow())) {
        flushSavedGame();
    }
}

} // namespace canopy::web

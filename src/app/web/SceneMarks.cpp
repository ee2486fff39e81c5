/*
 * Marks a scene only when its name differs from the last one marked, so returning to an earlier
 * scene marks it again.
 */
#include "app/web/SceneMarks.hpp"

#include "app/web/WebPage.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/scene/SceneLoader.hpp"

namespace canopy::web {

void SceneMarks::afterFrame(Runtime& runtime) {
    const std::string& scene = runtime.scenes().activeSceneName();
    if (scene != marked_) {
        marked_ = scene;
        markTimeline(("canopy:scene:" + scene).c_str());
    }
}

} // namespace canopy::web

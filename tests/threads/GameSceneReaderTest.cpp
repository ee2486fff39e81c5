// The game's own scenes read in the background while the main thread runs frames of another
// scene and loads assets of its own: under the race-checking build, anything the reader
// thread touches without a lock (a shared cache, a probe built to answer a type question,
// a registry filled late) is reported.

#include "app/GameRuntime.hpp"
#include "platform/scene/SceneLoader.hpp"

#include <gtest/gtest.h>

#include <string>

namespace canopy {
namespace {

TEST(GameSceneReader, EveryGameSceneReadsInTheBackgroundWhileFramesRun) {
    RuntimeOptions options;
    options.assetDir = CANOPY_GAME_ASSET_DIR;
    options.echoLog = false;
    const auto runtime = createGameRuntime(options, GameRuntimeKind::Scenario);
    ASSERT_TRUE(runtime->scenes().load("startMenu"));
    runtime->frame(0);
    for (const char* name : {"gameplay", "AllScenes", "shop", "splash", "startMenu"}) {
        SCOPED_TRACE(name);
        const auto operation = runtime->scenes().loadAsync(name);
        ASSERT_NE(operation, nullptr);
        for (int frame = 0; frame < 600 && !operation->isDone(); ++frame) {
            runtime->frame(1.0 / 60);
        }
        EXPECT_TRUE(operation->isDone());
        EXPECT_EQ(runtime->scenes().activeSceneName(), name);
    }
}

} // namespace
} // namespace canopy

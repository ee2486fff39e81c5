// A new player finds the way: from a level's spawn, a player who knows no walkthrough and
// only follows the marker (MarkerDriver) completes levels one, two and three at 1280 x 720,
// by the stick, the world's drags and the on-screen buttons alone, before the countdown ends.

#include "app/GameRuntime.hpp"
#include "app/PlayerView.hpp"
#include "app/PointerRelay.hpp"
#include "app/autoplay/BotInput.hpp"
#include "marker/MarkerDriver.hpp"
#include "platform/input/TouchControls.hpp"
#include "support/ScenarioText.hpp"

#include <gtest/gtest.h>

#include <string>

namespace canopy::test {
namespace {

enum class Ending { Completed, Failed, TimeUp, None };

/// Plays level `level` (1 to 10) from the hub's start (which hands over the knife) to its
/// end panel, at most `seconds` of play; the end it came to.
Ending playByTheMarker(int level, double seconds) {
    auto runtime = createGameRuntime(quietOptions(), GameRuntimeKind::Scenario);
    std::string report;
    EXPECT_EQ(runScenarioText(*runtime, "start.scn",
                              "screen 1280 720\nload AllScenes\nlevel " + std::to_string(level - 1),
                              report),
              0)
        << report;
    auto& input = static_cast<autoplay::BotInput&>(
        runtime->service<TouchControls>().addSource(std::make_unique<autoplay::BotInput>(kFrame)));
    const PlayerView view(*runtime);
    PointerRelay relay(*runtime);
    MarkerDriver driver(kFrame);
    for (long long frame = 0; frame < static_cast<long long>(seconds / kFrame); ++frame) {
        driver.drive(view, input);
        relay.forward(input.held());
        runtime->frame(kFrame);
        if (view.object("GameManager/Complete")) {
            return Ending::Completed;
        }
        if (view.object("GameManager/Failed")) {
            return Ending::Failed;
        }
        if (view.object("GameManager/TimesUp")) {
            return Ending::TimeUp;
        }
    }
    return Ending::None;
}

TEST(FollowTheMarker, CompletesLevelOneFromItsSpawn) {
    EXPECT_EQ(playByTheMarker(1, 130), Ending::Completed);
}

TEST(FollowTheMarker, CompletesLevelTwoFromItsSpawn) {
    EXPECT_EQ(playByTheMarker(2, 160), Ending::Completed);
}

TEST(FollowTheMarker, CompletesLevelThreeFromItsSpawn) {
    EXPECT_EQ(playByTheMarker(3, 160), Ending::Completed);
}

} // namespace
} // namespace canopy::test

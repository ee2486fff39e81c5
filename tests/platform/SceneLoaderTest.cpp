// Scene loading by name: letter case, build indices and background loads.

#include "platform/scene/SceneLoader.hpp"
#include "platform/data/LoadError.hpp"
#include "support/TestRuntime.hpp"

#include <gtest/gtest.h>

namespace canopy::test {
namespace {

// Checks how scenes are found by name and when a requested load takes effect. The fixture gives
// each test a fresh runtime over the test data folder with its build list already read, since
// names and indices are looked up in that list. Loads are only requested by the tests; running
// frames moves them forward, and the recorder journal shows which hooks the new scene has run.
struct SceneLoading : ::testing::Test {
    void SetUp() override {
        HookRecorder::journal = &journal;
        RuntimeOptions o = quietOptions();
        o.assetDir = CANOPY_TEST_DATA_DIR;
        rt = std::make_unique<Runtime>(o);
        rt->scenes().readBuildList();
    }
    void TearDown() override { HookRecorder::journal = nullptr; }
    std::vector<std::string> journal;
    std::unique_ptr<Runtime> rt;
};

TEST_F(SceneLoading, NamesDifferingInLetterCaseLeadToTheSameScene) {
    EXPECT_EQ(rt->scenes().indexOf("StartMenu"), rt->scenes().indexOf("startMenu"));
    EXPECT_EQ(rt->scenes().indexOf("STARTMENU"), 0);
    // One letter too many: the whole name has to match, not just its beginning.
    EXPECT_EQ(rt->scenes().indexOf("startMenus"), -1);
    ASSERT_TRUE(rt->scenes().load("StartMenu"));
    rt->frame(kFrame);
    // The name is reported as the build list spells it, not as the caller did.
    EXPECT_EQ(rt->scenes().activeSceneName(), "startMenu");
    EXPECT_EQ(rt->scenes().activeBuildIndex(), 0);
    // An unknown name gives false and a log line rather than an exception.
    EXPECT_FALSE(rt->scenes().load("nowhere"));
    EXPECT_TRUE(rt->log().contains("Scene 'nowhere' is not in the build list"));
}

TEST_F(SceneLoading, ABadBuildListEntryNamesTheListAndTheEntry) {
    try {
        rt->scenes().readBuildList("scenes/badBuild.json");
        // Reached only if the call above did not throw.
        ADD_FAILURE() << "an entry leaving the asset folder is refused";
    } catch (const LoadError& e) {
        const std::string error = e.what();
        EXPECT_NE(error.find("scenes/badBuild.json: scene 1 \"outside\""), std::string::npos)
            << error;
        EXPECT_NE(error.find("leaves the asset folder"), std::string::npos) << error;
    }
}

TEST_F(SceneLoading, ImmediateLoadSwitchesAtTheEndOfTheFrame) {
    rt->scenes().load("startMenu");
    EXPECT_EQ(rt->find("Title"), nullptr);
    rt->frame(kFrame);
    EXPECT_NE(rt->find("Title"), nullptr);
    // The scene arrives too late in this frame for its start hooks, which run in the next one.
    EXPECT_EQ(journal, (std::vector<std::string>{"title:create", "title:enable"}));
    rt->frame(kFrame);
    EXPECT_EQ(journal.at(2), "title:start");
}

TEST_F(SceneLoading, BackgroundLoadFollowsItsScheduleAndWaitsForActivation) {
    auto op = rt->scenes().loadAsync("startMenu");
    ASSERT_NE(op, nullptr);
    // Set before the first frame, so the load cannot activate on its own.
    op->setAllowSceneActivation(false);
    std::vector<float> progress;
    for (int i = 0; i < 12; ++i) {
        rt->frame(kFrame);
        progress.push_back(op->progress());
    }
    // Progress grows by 0.09 a frame: 0.09 after one, 5 * 0.09 = 0.45 after five and 0.9 after
    // ten.
    EXPECT_NEAR(progress[0], 0.09f, 1e-6f);
    EXPECT_NEAR(progress[4], 0.45f, 1e-6f);
    EXPECT_NEAR(progress[9], 0.9f, 1e-6f);
    EXPECT_NEAR(progress[11], 0.9f, 1e-6f) << "held at 0.9 while activation is not allowed";
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(rt->find("Title"), nullptr);

    op->setAllowSceneActivation(true);
    // Loading was already finished, so a single frame is enough to activate the scene.
    rt->frame(kFrame);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_NE(rt->find("Title"), nullptr);
}

TEST_F(SceneLoading, HeldProgressPinsWhatLoadsReport) {
    rt->scenes().holdProgress(0.35f);
    auto op = rt->scenes().loadAsync("startMenu");
    // Three times the ten frames that loading takes at the normal pace, so only the hold can
    // explain an unfinished load.
    for (int i = 0; i < 30; ++i) {
        rt->frame(kFrame);
    }
    EXPECT_FLOAT_EQ(op->progress(), 0.35f);
    EXPECT_FALSE(op->isDone());
    // An empty optional lifts the hold, and the same operation then completes within ten frames.
    rt->scenes().holdProgress(std::nullopt);
    for (int i = 0; i < 10; ++i) {
        rt->frame(kFrame);
    }
    EXPECT_TRUE(op->isDone());
}

} // namespace
} // namespace canopy::test

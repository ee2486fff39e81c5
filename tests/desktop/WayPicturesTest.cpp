// Pictures of the start of every level in the window: the way's marker, or its arrow when the
// target lies off the screen or behind, is drawn in its gold where the interface laid it out,
// over the world, and the step line names the step. With CANOPY_WAY_PICTURES=DIR the pictures
// are kept there as levelN.png to be looked at.

#include "app/desktop/DesktopSession.hpp"
#include "app/desktop/PngFile.hpp"
#include "desktop/ScenarioWindow.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/scene/SceneObject.hpp"
#include "platform/ui/Arrow.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Interface.hpp"
#include "platform/ui/Text.hpp"
#include "session/PlayerPositionManager.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace canopy {
namespace {

namespace fs = std::filesystem;

/// The way's mark on show: the marker, or else the edge arrow; null when neither shows.
const Arrow* shownMark(Runtime& runtime) {
    for (const char* path : {"Way/Marker", "Way/EdgeArrow"}) {
        SceneObject* o = runtime.find("Hud")->findPath(path);
        if (o && o->activeInHierarchy()) {
            return o->getComponent<Arrow>();
        }
    }
    return nullptr;
}

/// Whether the picture's pixel is the marks' gold (1, 0.85, 0.25), not the world's greens and
/// sky.
bool gold(const RgbaImage& image, Vector2 at) {
    const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(at.y) * image.width +
                                           static_cast<std::size_t>(at.x)) *
                                          4];
    return p[0] > 220 && p[1] > 170 && p[1] < 240 && p[2] < 120;
}

TEST(WayPictures, TheStartOfEveryLevelShowsTheWay) {
    ScenarioWindow window;
    DesktopSession& session = window.session;
    const char* keep = std::getenv("CANOPY_WAY_PICTURES");
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        PlayerPositionManager::selectLevel(level - 1);
        ASSERT_TRUE(session.startScene("gameplay"));
        window.frame();
        Runtime& runtime = session.runtime();
        SceneObject* start = runtime.find("GameManager")->findPath("Objective/Start");
        ASSERT_TRUE(start && start->getComponent<Button>()->click());
        for (int i = 0; i < 60; ++i) {
            window.frame();
        }
        const RgbaImage image = session.picture();
        if (keep) {
            writePng(fs::path(keep) / ("level" + std::to_string(level) + ".png"), image);
        }
        const Arrow* mark = shownMark(runtime);
        ASSERT_NE(mark, nullptr) << "the marker or its arrow shows";
        const Rect r = runtime.service<Interface>().placement(*mark).rect;
        EXPECT_TRUE(gold(image, {r.x + r.width / 2, r.y + r.height / 2}))
            << "drawn at " << r.x << ", " << r.y;
        const Text* step = runtime.find("Hud")->findPath("StepLine")->getComponent<Text>();
        EXPECT_FALSE(step->text().empty());
    }
}

} // namespace
} // namespace canopy

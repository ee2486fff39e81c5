// The advertising soak in a window, where a player met the loop of advertisements: the same
// restless player as headless (tests/game/AdvertisingSoakTest.cpp), its taps the window's
// clicks, each advertisement closed by a click on the X the window draws. CTest runs it under
// xvfb-run; CANOPY_AD_SOAK_SECONDS lengthens it (scripts/soak).

#include "app/desktop/DesktopSession.hpp"
#include "support/AdvertisingSoak.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace canopy {
namespace {

TEST(AdvertisingSoakWindow, OneAdvertisementAtATimeOnlyWhenAskedAndLoadsInBounds) {
    RuntimeOptions runtime;
    runtime.assetDir = CANOPY_GAME_ASSET_DIR;
    runtime.headless = false;
    runtime.echoLog = false;
    runtime.seed = 2;
    DesktopOptions window;
    window.hidden = true;
    window.sound = false;
    window.vsync = false;
    window.fixedFrameTime = 1.0 / 60.0; // The networks' delays in the same frames as headless.
    DesktopSession session(runtime, window);
    ASSERT_TRUE(session.startScene("splash"));
    test::SoakHost host{
        .runtime = [&]() -> Runtime& { return session.runtime(); },
        .frame =
            [&] {
                session.beginFrame();
                session.runtime().frame(session.frameTime());
                session.present();
            },
        .tap = [&](Vector2 p) { session.click(p); },
    };
    const char* text = std::getenv("CANOPY_AD_SOAK_SECONDS");
    const test::SoakReport report =
        test::AdvertisingSoak(host, 2).run(text ? std::atof(text) : 100);
    std::printf("%ld frames: %d levels, %d time-ups, %d moments, %d advertisements, %d closes\n",
                report.frames, report.levels, report.timeUps, report.moments, report.adverts,
                report.closes);
    for (const std::string& fault : report.faults) {
        ADD_FAILURE() << fault;
    }
    EXPECT_GT(report.levels, 1);
    EXPECT_GT(report.timeUps, 0);
    EXPECT_GT(report.adverts, 2);
    EXPECT_LE(report.adverts - report.closes, 1) << "each closed with its X as it came";
}

} // namespace
} // namespace canopy

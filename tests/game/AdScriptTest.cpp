// The advertising orchestrator against the network simulator.

#include "advertising/AdScript.hpp"
#include "platform/ads/AdNetworks.hpp"
#include "support/TestRuntime.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

namespace canopy::test {
namespace {

int linesSaying(Runtime& runtime, std::string_view text) {
    const auto& lines = runtime.log().lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const LogLine& l) { return l.text == text; }));
}

AdConfig nothingFills(double loadDelay) {
    AdConfig c;
    for (AdNetworkSettings* s : {&c.primary, &c.video, &c.second, &c.third, &c.cached}) {
        s->fillRate = 0;
        s->loadDelay = loadDelay;
        s->failureMessage = "No fill";
    }
    return c;
}

TEST(AdScript, TheFailurePlacementOnEveryFrameKeepsSecondNetworkAdsBounded) {
    // Once the time is up the failure placement runs on every frame; with no network ready
    // each run refills and makes a new second-network ad. Every replaced ad still ends its
    // load with its own failure and is then disposed, so only those still loading live on.
    auto runtime = makeRuntime();
    auto& ads = runtime->addService(
        std::make_unique<AdNetworks>(*runtime, nothingFills(0.1), AdNetworks::Mode::Normal));
    SceneObject& holder = runtime->createObject("AdScript");
    AdScript& script = holder.addComponent<AdScript>();
    runtime->frame(kFrame); // start: every network asked once
    constexpr int kFrames = 600;
    for (int i = 0; i < kFrames; ++i) {
        script.showFailAd();
        runtime->frame(kFrame);
    }
    const int failures =
        linesSaying(*runtime, "Interstitial ad failed to load with error: No fill");
    const int live = ads.liveCount(AdSlot::Second);
    EXPECT_EQ(failures + live, 1 + kFrames) << "each ad made either failed once or is loading";
    EXPECT_LE(live, 8) << "0.1 s of loads at 60 frames a second, and the current ad";
    AdScript::setInstance(nullptr);
}

TEST(AdScript, AReplacedSecondNetworkAdDeliversItsOwnLoadThenIsDisposed) {
    auto runtime = makeRuntime();
    auto& ads =
        runtime->addService(std::make_unique<AdNetworks>(*runtime, AdNetworks::Mode::Scenario));
    AdScript& script = runtime->createObject("AdScript").addComponent<AdScript>();
    runtime->frame(kFrame);
    script.LoadInterstitialSecond(); // replaces the ad of the start, whose load is pending
    EXPECT_EQ(ads.liveCount(AdSlot::Second), 2);
    ads.setFill(AdSlot::Second, true);
    runtime->frame(kFrame);
    runtime->frame(kFrame);
    EXPECT_EQ(linesSaying(*runtime, "Interstitial ad loaded."), 2);
    EXPECT_EQ(ads.liveCount(AdSlot::Second), 1);
    AdScript::setInstance(nullptr);
}

TEST(AdScript, ASecondCopyRemovesItselfAndTheFirstStays) {
    auto runtime = makeRuntime();
    runtime->addService(std::make_unique<AdNetworks>(*runtime, AdNetworks::Mode::Scenario));
    AdScript& first = runtime->createObject("first").addComponent<AdScript>();
    SceneObject& second = runtime->createObject("second");
    second.addComponent<AdScript>();
    runtime->frame(kFrame);
    EXPECT_EQ(AdScript::Instance(), &first);
    EXPECT_EQ(runtime->find("second"), nullptr);
    EXPECT_TRUE(runtime->log().contains("InterstitialAdTest was destroyed!"));
    AdScript::setInstance(nullptr);
}

} // namespace
} // namespace canopy::test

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

TEST(AdScript, APlacementOnEveryFrameAsksAFailingNetworkAgainOnlyAfterAGrowingDelay) {
    // A placement asked on every frame with no network ready refills each time; a network
    // without an ad is asked again 2, 4, 8 ... s after it was last asked, never every frame.
    auto runtime = makeRuntime();
    auto& ads = runtime->addService(
        std::make_unique<AdNetworks>(*runtime, nothingFills(0.1), AdNetworks::Mode::Normal));
    SceneObject& holder = runtime->createObject("AdScript");
    AdScript& script = holder.addComponent<AdScript>();
    runtime->frame(kFrame); // start: every network asked once
    constexpr int kFrames = 20 * 60;
    for (int i = 0; i < kFrames; ++i) {
        script.showFailAd();
        runtime->frame(kFrame);
    }
    // Asked at the start and again after 2, 2 + 4 and 2 + 4 + 8 s.
    for (AdSlot slot : {AdSlot::Second, AdSlot::Third, AdSlot::Cached}) {
        EXPECT_EQ(ads.loadRequests(slot), 4) << adNameOf(kAdSlotNames, slot);
    }
    // The video network tries again by itself after each failure, its answer coming twice as
    // late each time: outcomes at 0.1, 2.2, 6.3 and 14.4 s, the fifth try still waiting.
    EXPECT_EQ(ads.loadRequests(AdSlot::Video), 5);
    EXPECT_EQ(linesSaying(*runtime, "Interstitial ad failed to load with error: No fill"), 4);
    EXPECT_EQ(ads.liveCount(AdSlot::Second), 1);
    AdScript::setInstance(nullptr);
}

TEST(AdScript, OneFullScreenAdvertisementAtATime) {
    // Every network ready: the first placement shows one; the others asked for while it is up
    // show nothing, the success placement's second stage included. Closed, the next placement
    // shows the next network's ad.
    auto runtime = makeRuntime();
    auto& ads =
        runtime->addService(std::make_unique<AdNetworks>(*runtime, AdNetworks::Mode::Scenario));
    AdScript& script = runtime->createObject("AdScript").addComponent<AdScript>();
    runtime->frame(kFrame);
    for (AdSlot slot : {AdSlot::PrimaryInterstitial, AdSlot::Video, AdSlot::Second, AdSlot::Third,
                        AdSlot::Cached}) {
        ASSERT_EQ(ads.completeLoad(slot, true, {}), "") << adNameOf(kAdSlotNames, slot);
    }
    script.showSuccessAd();
    EXPECT_EQ(ads.openOverlays().size(), 1u);
    EXPECT_EQ(ads.topOverlay()->slot, AdSlot::PrimaryInterstitial);
    for (auto placement : {&AdScript::showFailAd, &AdScript::showPauseAd, &AdScript::showMainMenuAd,
                           &AdScript::showFinalAd, &AdScript::showSuccessAd}) {
        (script.*placement)();
        EXPECT_EQ(ads.openOverlays().size(), 1u);
    }
    script.ShowInterstitialSecond();
    script.ShowInterstitialVideo();
    EXPECT_EQ(ads.openOverlays().size(), 1u);
    ASSERT_TRUE(ads.closeOverlay());
    EXPECT_FALSE(ads.topOverlay());
    script.showPauseAd(); // Video first.
    ASSERT_TRUE(ads.topOverlay());
    EXPECT_EQ(ads.topOverlay()->slot, AdSlot::Video);
    EXPECT_EQ(ads.shownCount(AdSlot::Cached), 0);
    EXPECT_EQ(ads.shownCount(AdSlot::Second), 0);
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

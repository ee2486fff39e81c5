// The advertising orchestrator against the network simulator.

#include "ads/AdScript.hpp"
#include "platform/ads/AdNetworks.hpp"
#include "support/TestRuntime.hpp"

#include <gtest/gtest.h>

namespace canopy::test {
namespace {

TEST(AdScript, TheFailurePlacementOnEveryFrameKeepsSecondNetworkAdsBounded) {
    // Once the time is up the failure placement runs on every frame; with no network ready
    // each run refills and makes a new second-network ad.
    auto runtime = makeRuntime();
    auto& ads =
        runtime->addService(std::make_unique<AdNetworks>(*runtime, AdNetworks::Mode::Scenario));
    SceneObject& holder = runtime->createObject("AdScript");
    AdScript& script = holder.addComponent<AdScript>();
    runtime->frame(kFrame); // start: every network asked once
    for (int i = 0; i < 600; ++i) {
        script.showFailAdd();
        runtime->frame(kFrame);
    }
    EXPECT_LE(ads.liveCount(AdSlot::Second), 2);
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

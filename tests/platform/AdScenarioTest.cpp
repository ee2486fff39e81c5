// The scenario commands of the advertising networks, run through the scenario runner
// against a small component that asks the networks for ads and logs their callbacks.

#include "app/scenario/ScenarioRunner.hpp"
#include "platform/ads/AdNetworks.hpp"
#include "support/TestRuntime.hpp"

#include <gtest/gtest.h>

namespace canopy::test {
namespace {

// Scenario scripts drive a probe component that asks the networks for ads and turns each callback
// into a log line. Every test passes its text to run, which builds a runtime with one probe,
// parses the script and returns its status and report. In a script, "call" lines reach the probe's
// operations, "network" lines make a network deliver a callback, and "expect" lines check the log,
// the overlay and the shown counts. The probe holds its interstitials in members between calls, so
// a script must request one before showing it.
class AdProbe : public Component {
public:
    // The strings are the names scripts put after the dot in "call
    // AdScenarioTestProbe.requestInterstitial". The two operations returning bool supply the value
    // that "expect result" checks.
    static void describe(TypeBuilder<AdProbe>& t) {
        t.operation("requestInterstitial", &AdProbe::requestInterstitial)
            .operation("showInterstitial", &AdProbe::showInterstitial)
            .operation("requestRewarded", &AdProbe::requestRewarded)
            .operation("makeBanner", &AdProbe::makeBanner)
            .operation("initVideo", &AdProbe::initVideo)
            .operation("videoReady", &AdProbe::videoReady)
            .operation("showVideo", &AdProbe::showVideo)
            .operation("requestSecond", &AdProbe::requestSecond)
            .operation("showSecond", &AdProbe::showSecond)
            .operation("thirdReady", &AdProbe::thirdReady)
            .operation("showThird", &AdProbe::showThird)
            .operation("showCached", &AdProbe::showCached);
    }

    // Handlers are attached before load, so no callback can arrive unheard. The load then stays
    // pending until the script delivers "loaded" or "failed".
    void requestInterstitial() {
        interstitial = ads().primary().createInterstitial("unit");
        subscribe(interstitial->events, "interstitial");
        interstitial->load({});
    }
    // Dereferences the member directly, so requestInterstitial must have run. Showing before the
    // ad has loaded is allowed and leaves the shown count at 0.
    void showInterstitial() { interstitial->show(); }
    // The local handle ends with this call, yet the script delivers "loaded" afterwards, so the
    // test also relies on the network keeping the video and its handlers.
    void requestRewarded() {
        auto video = ads().primary().rewardedVideo();
        video->loaded.add([this] { note("rewarded loaded"); });
        video->failedToLoad.add([this](const std::string& m) { note("rewarded failed: " + m); });
        video->load({}, "unit");
    }
    // A second call replaces the pointer and drops the probe's hold on the earlier banner. The
    // shown count still reaches 2 after two calls.
    void makeBanner() {
        banner =
            ads().primary().createBanner("unit", BannerSize::Standard, BannerPosition::TopCenter);
        subscribe(banner->events, "banner");
        banner->load({});
    }
    void initVideo() { ads().video().initialize("game", false); }
    bool videoReady() { return ads().video().isReady(); }
    void showVideo() {
        // The result handler is passed with each show instead of being subscribed once. Any result
        // other than Finished or Skipped is logged as "failed".
        ads().video().show([this](ShowResult r) {
            note(std::string("video result ") + (r == ShowResult::Finished  ? "finished"
                                                 : r == ShowResult::Skipped ? "skipped"
                                                                            : "failed"));
        });
    }
    // Each call creates a new interstitial with its own callbacks, so a request after a failure
    // starts afresh. This network's callbacks are assigned one by one, so subscribe cannot serve
    // it.
    void requestSecond() {
        second = ads().second().createInterstitial("placement");
        second->registerObject(object());
        second->didLoad = [this] { note("second loaded"); };
        second->didFailWithError = [this](const std::string& e) { note("second failed: " + e); };
        second->willLogImpression = [this] { note("second impression"); };
        second->didClick = [this] { note("second clicked"); };
        second->didClose = [this] { note("second closed"); };
        second->activityDestroyed = [this] { note("second activity destroyed"); };
        second->load();
    }
    void showSecond() { second->show(); }
    bool thirdReady() { return ads().third().hasPreloadedInterstitial(); }
    void showThird() { ads().third().showInterstitial(); }
    void showCached() { ads().cached().showInterstitial(CachedAdNetwork::kHomeScreen); }

private:
    // Looked up on every use. The run without the service therefore must not call a probe
    // operation that needs it.
    AdNetworks& ads() { return runtime().service<AdNetworks>(); }
    void note(const std::string& line) { runtime().log().info(line); }
    // Shared by the interstitial and the banner. The label is captured by value because the
    // handlers outlive this call: with "banner" and the message "banner gone" the log reads
    // "banner failed: banner gone".
    void subscribe(PrimaryAdEvents& events, const std::string& what) {
        events.loaded.add([this, what] { note(what + " loaded"); });
        events.failedToLoad.add(
            [this, what](const std::string& m) { note(what + " failed: " + m); });
        events.opening.add([this, what] { note(what + " opening"); });
        events.closed.add([this, what] { note(what + " closed"); });
        events.leavingApplication.add([this, what] { note(what + " left"); });
    }

    // Empty until the matching request or make operation runs, then kept so that later script
    // lines act on the same ad.
    std::shared_ptr<PrimaryInterstitial> interstitial;
    std::shared_ptr<PrimaryBanner> banner;
    std::shared_ptr<SecondInterstitial> second;
};
const TypeRegistration<AdProbe> probeType("AdScenarioTestProbe");

// Status 0 means the script passed, 1 that a well-formed line failed, 2 that a line was malformed.
// run adds -1 for text that does not parse, with the parse error as the report.
struct Outcome {
    int status;
    std::string report;
};

// Each call builds a new runtime, so no ad, count or log line carries over between scripts.
Outcome run(const std::string& text, bool withAds = true) {
    Runtime rt(quietOptions());
    if (withAds) {
        rt.addService(std::make_unique<AdNetworks>(rt, AdNetworks::Mode::Scenario));
    }
    // The component must exist before the script starts, since "call" lines address it by its
    // registered type name.
    rt.createObject("Ads").addComponent<AdProbe>();
    std::string error;
    const auto script = parseScenarioText("ads.scn", text, error);
    if (!script) {
        return {-1, error};
    }
    Outcome o;
    o.status = runScenario(rt, *script, kFrame, o.report);
    return o;
}

// Five frames pass without a load, showing that only the script completes it. The show before
// "loaded" is not counted, and the opening callback comes one frame after the show. Once closed,
// the ad is spent: another show leaves the count at 1.
TEST(AdScenario, PrimaryInterstitialLoadsShowsAndCloses) {
    const Outcome o = run(R"(
        call AdScenarioTestProbe.requestInterstitial
        frames 5
        expect nolog "interstitial loaded"
        expect shown primary-interstitial 0
        call AdScenarioTestProbe.showInterstitial
        expect shown primary-interstitial 0
        network primary-interstitial loaded
        expect log "interstitial loaded"
        call AdScenarioTestProbe.showInterstitial
        expect shown primary-interstitial 1
        expect overlay primary-interstitial
        expect nolog "interstitial opening"
        frames 1
        expect log "interstitial opening"
        network primary-interstitial left
        expect log "interstitial left"
        network primary-interstitial closed
        expect log "interstitial closed"
        expect overlay none
        call AdScenarioTestProbe.showInterstitial
        expect shown primary-interstitial 1
    )");
    EXPECT_EQ(o.status, 0) << o.report;
}

// "fill on" comes after the second request and still completes it, but on the next frame, not at
// once. Destroying the activity clears the overlay without a closed callback.
TEST(AdScenario, SecondNetworkFailsThenFillsByItself) {
    const Outcome o = run(R"(
        call AdScenarioTestProbe.requestSecond
        network second failed "no ads here"
        expect log "second failed: no ads here"
        call AdScenarioTestProbe.requestSecond
        network second fill on
        expect nolog "second loaded"
        frames 1
        expect log "second loaded"
        call AdScenarioTestProbe.showSecond
        frames 1
        expect log "second impression"
        network second clicked
        expect log "second clicked"
        network second destroyed
        expect log "second activity destroyed"
        expect nolog "second closed"
        expect overlay none
        expect shown second 1
    )");
    EXPECT_EQ(o.status, 0) << o.report;
}

// A skipped video reports its result but stays up until "closed", which must not add a "finished"
// result. Overlays stack: closing the cached ad uncovers the third network's ad beneath it.
TEST(AdScenario, VideoResultsAndTheOtherNetworks) {
    const Outcome o = run(R"(
        call AdScenarioTestProbe.initVideo
        call AdScenarioTestProbe.videoReady
        expect result false
        network video loaded
        call AdScenarioTestProbe.videoReady
        expect result true
        call AdScenarioTestProbe.showVideo
        network video skipped
        expect log "video result skipped"
        network video closed
        expect nolog "video result finished"
        expect shown video 1

        call AdScenarioTestProbe.makeBanner
        call AdScenarioTestProbe.makeBanner
        expect shown primary-banner 2
        network primary-banner failed "banner gone"
        expect log "banner failed: banner gone"
        call AdScenarioTestProbe.requestRewarded
        network primary-rewarded loaded
        expect log "rewarded loaded"

        network third loaded
        call AdScenarioTestProbe.thirdReady
        expect result true
        call AdScenarioTestProbe.showThird
        network cached loaded
        call AdScenarioTestProbe.showCached
        expect overlay cached
        network cached closed
        expect overlay third
        network third closed
        expect overlay none
        expect shown third 1
        expect shown cached 1
    )");
    EXPECT_EQ(o.status, 0) << o.report;
}

TEST(AdScenario, BadLinesAndUnmetExpectations) {
    struct Case {
        const char* line;
        int status;
        const char* report;
    };
    // Status 2 marks lines rejected for their form, such as "fill maybe". Status 1 marks valid
    // lines that the state contradicts: "expect shown second 1" finds 0 because nothing was shown,
    // and "loaded" needs a pending load.
    const std::vector<Case> cases = {
        {"network banana loaded", 2, "network needs one of primary-banner"},
        {"network second fill maybe", 2, "fill on|off"},
        {"network third opened", 2, "third has no opened callback"},
        {"network second failed", 2, "failed \"TEXT\""},
        {"network second failed unquoted", 2, "quoted text"},
        {"expect shown video x", 2, "expect shown NAME N"},
        {"expect overlay banana", 2, "expect overlay none"},
        {"expect shown second 1", 1, "found 0"},
        {"network primary-interstitial loaded", 1, "no primary-interstitial load is pending"},
        {"network video closed", 1, "no video ad is showing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Outcome o = run(c.line);
        EXPECT_EQ(o.status, c.status) << o.report;
        // Only a fragment is matched, so the rest of the message can change without breaking the
        // case.
        EXPECT_NE(o.report.find(c.report), std::string::npos) << o.report;
    }
    // The line itself is valid, so the absent service gives status 1, not 2.
    const Outcome noService = run("network video loaded", false);
    EXPECT_EQ(noService.status, 1);
    EXPECT_NE(noService.report.find("no advertising networks"), std::string::npos);
}

} // namespace
} // namespace canopy::test

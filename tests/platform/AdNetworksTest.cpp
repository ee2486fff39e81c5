// The simulated advertising networks: loads answered only at a later frame start, failures,
// shows that count only when something was ready, disposal, fill in scenario mode, what is
// on screen, and callbacks that change the ads while they run.

#include "platform/ads/AdNetworks.hpp"
#include "support/TestRuntime.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace canopy::test {
namespace {

/// Notes "update" every frame, so a journal shows where in the frame a callback arrived.
class FrameMarker : public Component {
public:
    static void describe(TypeBuilder<FrameMarker>&) {}
    // Not owned, and onUpdate() uses it without a check, so it must be set before the object's
    // first frame.
    std::vector<std::string>* journal = nullptr;

protected:
    void onUpdate() override { journal->push_back("update"); }
};
// Built with the program's static objects, so the component type is registered before a test
// creates a runtime.
const TypeRegistration<FrameMarker> markerType("AdNetworksTestFrameMarker");

// Every network gets the same rate, delay and message, so that one test body can hold for all of
// them.
AdConfig testConfig(double fillRate, double loadDelay) {
    AdConfig c;
    for (AdNetworkSettings* s : {&c.primary, &c.video, &c.second, &c.third, &c.cached}) {
        s->fillRate = fillRate;
        s->loadDelay = loadDelay;
        s->failureMessage = "nothing to show";
    }
    return c;
}

// A runtime with the simulated networks added as a service and a marker object writing to the
// journal. The order of the members matters: rt is built first because the networks are created
// from it, and the ad handles come last so that they are released before the runtime goes. The
// marker keeps the journal's address, so the fixture must stay where it was built.
struct Ads {
    explicit Ads(AdNetworks::Mode mode, double fillRate = 1.0, double loadDelay = 0.5)
        : rt(makeRuntime()), ads(rt->addService(std::make_unique<AdNetworks>(
                                 *rt, testConfig(fillRate, loadDelay), mode))) {
        rt->createObject("marker").addComponent<FrameMarker>().journal = &journal;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            rt->frame(kFrame);
        }
    }
    std::unique_ptr<Runtime> rt;
    AdNetworks& ads;
    std::vector<std::string> journal;
    // Ad objects the game would keep in its own fields.
    std::shared_ptr<PrimaryInterstitial> interstitial;
    std::shared_ptr<SecondInterstitial> second;
};

// One network's load, readiness and show, the same way for every network.
struct NetworkCase {
    const char* name;
    AdSlot slot;
    std::function<void(Ads&)> request;
    std::function<bool(Ads&)> ready;
    std::function<void(Ads&)> show;
};

std::vector<NetworkCase> networkCases() {
    return {
        {"primary-interstitial", AdSlot::PrimaryInterstitial,
         [](Ads& a) {
             // The handle is kept in the fixture so that the later ready and show steps reach this
             // same ad. Each new request replaces it with a new one.
             a.interstitial = a.ads.primary().createInterstitial("unit");
             a.interstitial->load({});
         },
         [](Ads& a) { return a.interstitial && a.interstitial->isLoaded(); },
         [](Ads& a) {
             // The tests also call show before any request, when there is no ad object yet.
             if (a.interstitial) {
                 a.interstitial->show();
             }
         }},
        {"primary-rewarded", AdSlot::PrimaryRewarded,
         [](Ads& a) { a.ads.primary().rewardedVideo()->load({}, "unit"); },
         [](Ads& a) { return a.ads.primary().rewardedVideo()->isLoaded(); },
         [](Ads& a) { a.ads.primary().rewardedVideo()->show(); }},
        {"video", AdSlot::Video, [](Ads& a) { a.ads.video().initialize("game", false); },
         [](Ads& a) { return a.ads.video().isReady(); }, [](Ads& a) { a.ads.video().show(); }},
        {"second", AdSlot::Second,
         [](Ads& a) {
             a.second = a.ads.second().createInterstitial("placement");
             a.second->load();
         },
         [](Ads& a) { return a.second && a.second->isLoaded(); },
         [](Ads& a) { return a.second && a.second->show(); }},
        {"third", AdSlot::Third,
         [](Ads& a) {
             // The SDK has to be started first, since this network ignores a preload made before
             // that.
             a.ads.third().startSdk();
             a.ads.third().preloadInterstitial();
         },
         [](Ads& a) { return a.ads.third().hasPreloadedInterstitial(); },
         [](Ads& a) { a.ads.third().showInterstitial(); }},
        {"cached", AdSlot::Cached,
         [](Ads& a) { a.ads.cached().cacheInterstitial(CachedAdNetwork::kHomeScreen); },
         [](Ads& a) { return a.ads.cached().hasInterstitial(CachedAdNetwork::kHomeScreen); },
         [](Ads& a) { a.ads.cached().showInterstitial(CachedAdNetwork::kHomeScreen); }},
    };
}

TEST(AdNetworks, EveryNetworkLoadsAfterItsDelayAndCountsOnlyShowsThatDisplayed) {
    for (const NetworkCase& n : networkCases()) {
        SCOPED_TRACE(n.name);
        Ads a(AdNetworks::Mode::Normal, 1.0, 0.5);
        n.show(a); // Nothing requested yet: nothing to display.
        // Even when the delay has long been configured, asking never makes an ad ready on the
        // spot; the next check would catch a load answered inside the request.
        n.request(a);
        EXPECT_FALSE(n.ready(a));
        a.frames(29); // 0.483 s of unscaled time.
        EXPECT_FALSE(n.ready(a));
        // That makes 31 frames, about 0.517 s. Stopping at 30 would land on the 0.5 s limit
        // itself, where the rounding of the summed frame times could decide the result.
        a.frames(2);
        ASSERT_TRUE(n.ready(a));
        // Zero here also proves that the show made before the request was not counted.
        EXPECT_EQ(a.ads.shownCount(n.slot), 0);

        n.show(a);
        EXPECT_EQ(a.ads.shownCount(n.slot), 1);
        EXPECT_FALSE(n.ready(a)); // A shown ad is spent.
        // The overlay is dereferenced below, so the test stops here if there is none.
        ASSERT_TRUE(a.ads.topOverlay());
        EXPECT_EQ(a.ads.topOverlay()->slot, n.slot);
        EXPECT_EQ(a.ads.topOverlay()->network, networkOf(n.slot));

        // With the ad spent and its overlay still up, another show neither counts nor stacks a
        // second overlay: one close is enough to clear the screen, and the next close reports
        // false.
        n.show(a);
        EXPECT_EQ(a.ads.shownCount(n.slot), 1);
        EXPECT_TRUE(a.ads.closeOverlay());
        EXPECT_FALSE(a.ads.topOverlay());
        EXPECT_FALSE(a.ads.closeOverlay());
    }
}

TEST(AdNetworks, ScenarioModeLoadsWaitForATool) {
    for (const NetworkCase& n : networkCases()) {
        SCOPED_TRACE(n.name);
        Ads a(AdNetworks::Mode::Scenario);
        n.request(a);
        // Ten seconds of frames, far past the fixture's half-second delay, so the wait is not
        // merely a slow load.
        a.frames(600);
        EXPECT_FALSE(n.ready(a));
        // An empty answer means the tool's request was carried out; otherwise the text says why it
        // was not.
        EXPECT_EQ(a.ads.completeLoad(n.slot, false, "no fill"), "");
        EXPECT_FALSE(n.ready(a));
        // The failure used up the pending load, so a new request is needed before a second answer
        // can be given.
        n.request(a);
        // A load completed by the tool takes effect at once, without a frame in between.
        EXPECT_EQ(a.ads.completeLoad(n.slot, true, {}), "");
        EXPECT_TRUE(n.ready(a));
    }
}

TEST(AdNetworks, FillOnCompletesPendingAndLaterLoadsFromTheNextFrameOnly) {
    for (const NetworkCase& n : networkCases()) {
        SCOPED_TRACE(n.name);
        Ads a(AdNetworks::Mode::Scenario);
        n.request(a);
        a.frames(3);
        // Switching fill on only changes the setting. The load that was already pending is
        // answered when the next frame starts, so the ad is not ready yet on the following line.
        a.ads.setFill(n.slot, true);
        EXPECT_FALSE(n.ready(a));
        a.frames(1);
        ASSERT_TRUE(n.ready(a));

        // Showing spends the ad and closing clears the screen, so that the next readiness check
        // can only be met by the new request.
        n.show(a);
        a.ads.closeOverlay();
        n.request(a);
        a.frames(1);
        EXPECT_TRUE(n.ready(a)) << "a later load fills by itself";

        n.show(a);
        a.ads.closeOverlay();
        a.ads.setFill(n.slot, false);
        n.request(a);
        a.frames(10);
        EXPECT_FALSE(n.ready(a)) << "fill off leaves loads pending";
    }
}

TEST(AdNetworks, LoadCallbacksArriveAtAFrameStartNeverInsideTheRequest) {
    // With a delay of zero the load is due immediately, which is the hardest case for the rule
    // that the answer waits for a frame start.
    Ads a(AdNetworks::Mode::Normal, 1.0, 0.0);
    a.rt->time().setTimeScale(0); // Loads run on unscaled time.
    auto ad = a.ads.primary().createInterstitial("unit");
    ad->events.loaded.add([&] { a.journal.push_back("loaded"); });
    a.frames(1);
    // Drops the marker's entry from the warm-up frame, so the journal holds only what follows the
    // request.
    a.journal.clear();
    ad->load({});
    EXPECT_TRUE(a.journal.empty());
    a.frames(2);
    // "loaded" stands before the first "update", so the callback ran ahead of the components'
    // updates, and its single entry shows that it was not repeated in the second frame.
    EXPECT_EQ(a.journal, (std::vector<std::string>{"loaded", "update", "update"}));
}

TEST(AdNetworks, ALoadRequestedInsideACallbackWaitsForTheNextFrameStart) {
    Ads a(AdNetworks::Mode::Normal, 1.0, 0.0);
    auto first = a.ads.primary().createInterstitial("unit");
    auto next = a.ads.primary().createInterstitial("unit");
    // The second load is due as soon as it is requested, in the middle of delivering the first. It
    // must still wait a frame; otherwise a callback that always asks for another ad could keep one
    // frame busy forever.
    first->events.loaded.add([&] { next->load({}); });
    next->events.loaded.add([&] { a.journal.push_back("next loaded"); });
    first->load({});
    a.frames(1);
    EXPECT_TRUE(first->isLoaded());
    EXPECT_FALSE(next->isLoaded());
    a.frames(1);
    EXPECT_TRUE(next->isLoaded());
    // The journal also holds the marker's updates, so the entries are counted rather than compared
    // as a whole.
    EXPECT_EQ(std::count(a.journal.begin(), a.journal.end(), "next loaded"), 1);
}

TEST(AdNetworks, AFailedLoadStaysNotReadyAndDeliversTheMessage) {
    // A fill rate of zero makes every load fail, and the 0.1 s delay is about six frames, well
    // inside the ten run below.
    Ads a(AdNetworks::Mode::Normal, 0.0, 0.1);
    std::vector<std::string> messages;
    auto banner =
        a.ads.primary().createBanner("unit", BannerSize::Standard, BannerPosition::TopCenter);
    banner->events.failedToLoad.add(
        [&](const std::string& m) { messages.push_back("banner " + m); });
    auto interstitial = a.ads.primary().createInterstitial("unit");
    interstitial->events.failedToLoad.add(
        [&](const std::string& m) { messages.push_back("interstitial " + m); });
    auto rewarded = a.ads.primary().rewardedVideo();
    rewarded->failedToLoad.add([&](const std::string& m) { messages.push_back("rewarded " + m); });
    auto second = a.ads.second().createInterstitial("placement");
    // This network has one function per event, which is assigned, while the primary network's
    // events take several handlers through add().
    second->didFailWithError = [&](const std::string& m) { messages.push_back("second " + m); };

    banner->load({});
    interstitial->load({});
    rewarded->load({}, "unit");
    second->load();
    a.frames(10);
    // The loads share one delay and fall due together, and the failures arrive in the order the
    // loads were requested.
    EXPECT_EQ(messages,
              (std::vector<std::string>{"banner nothing to show", "interstitial nothing to show",
                                        "rewarded nothing to show", "second nothing to show"}));
    EXPECT_FALSE(interstitial->isLoaded());
    EXPECT_FALSE(rewarded->isLoaded());
    EXPECT_FALSE(second->isLoaded());
    EXPECT_TRUE(a.ads.drawnBanners().empty());
}

// Whether a load is filled is drawn from the runtime's seeded random numbers, so a run can be
// repeated exactly from its seed.
TEST(AdNetworks, ASeededRunDecidesTheSameFills) {
    auto outcomes = [](std::uint64_t seed) {
        RuntimeOptions o = quietOptions();
        o.seed = seed;
        // Each call builds a new runtime, so the draws start from the seed again instead of going
        // on from the previous run.
        Runtime rt(o);
        auto& ads = rt.addService(
            std::make_unique<AdNetworks>(rt, testConfig(0.5, 0.0), AdNetworks::Mode::Normal));
        std::vector<std::shared_ptr<PrimaryInterstitial>> made;
        for (int i = 0; i < 32; ++i) {
            made.push_back(ads.primary().createInterstitial("unit"));
            made.back()->load({});
        }
        // One frame is enough to answer all 32 loads, because their delay is zero.
        rt.frame(kFrame);
        std::string result;
        for (const auto& ad : made) {
            result += ad->isLoaded() ? '1' : '0';
        }
        return result;
    };
    const std::string first = outcomes(7);
    EXPECT_EQ(outcomes(7), first);
    // Both outcomes must occur. If every load were filled, or none, two runs would match without
    // the seed having any effect.
    EXPECT_NE(first.find('1'), std::string::npos);
    EXPECT_NE(first.find('0'), std::string::npos);
}

TEST(AdNetworks, ADisposedSecondAdDeliversNothingAndDisposingIsAlwaysSafe) {
    Ads a(AdNetworks::Mode::Scenario);
    int callbacks = 0;
    auto count = [&] { ++callbacks; };

    auto neverLoaded = a.ads.second().createInterstitial("placement");
    // Disposing must work on an ad that was never loaded, and a second time on one already
    // disposed.
    neverLoaded->dispose();
    neverLoaded->dispose();

    auto ad = a.ads.second().createInterstitial("placement");
    ad->didLoad = count;
    ad->didClose = count;
    ad->willLogImpression = count;
    ad->load();
    // The load is still pending here. Disposing withdraws it, which is why the tool finds nothing
    // to complete and switching fill on brings nothing back.
    ad->dispose();
    ad->dispose();
    EXPECT_TRUE(ad->isDisposed());
    EXPECT_EQ(a.ads.completeLoad(AdSlot::Second, true, {}), "no second load is pending");
    a.ads.setFill(AdSlot::Second, true);
    a.frames(3);
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_FALSE(ad->show());
    // The tool's request is accepted, but the disposed ad runs none of its handlers, so the count
    // stays at zero.
    EXPECT_EQ(a.ads.deliver(AdSlot::Second, AdEvent::Closed), "");
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(a.ads.shownCount(AdSlot::Second), 0);
}

TEST(AdNetworks, DisposingInsideTheCloseCallbackAndDroppingTheAdIsSafe) {
    Ads a(AdNetworks::Mode::Scenario);
    std::shared_ptr<SecondInterstitial> held = a.ads.second().createInterstitial("placement");
    std::vector<std::string> seen;
    // The handler belongs to the ad whose last outside reference it drops. The ad and the running
    // function must stay alive until the handler returns, so the networks have to hold on to the
    // ad while they call it.
    held->didClose = [&] {
        seen.push_back("close");
        held->dispose();
        held.reset(); // The game lets go of the ad while its callback runs.
    };
    held->activityDestroyed = [&] { seen.push_back("destroyed"); };
    held->load();
    a.ads.completeLoad(AdSlot::Second, true, {});
    ASSERT_TRUE(held->show());
    // The close handler runs inside this call, so the handle is already empty on the next line,
    // before a frame has passed.
    EXPECT_TRUE(a.ads.closeOverlay());
    EXPECT_EQ(held, nullptr);
    a.frames(2); // The impression posted by the show is dropped with the ad.
    // "destroyed" is missing because disposing the ad inside the close handler ended its
    // callbacks.
    EXPECT_EQ(seen, (std::vector<std::string>{"close"}));
}

TEST(AdNetworks, SecondAdCallbacksNeedTheirRegisteredObject) {
    Ads a(AdNetworks::Mode::Scenario);
    SceneObject& owner = a.rt->createObject("owner");
    auto ad = a.ads.second().createInterstitial("placement");
    int loads = 0;
    ad->didLoad = [&] { ++loads; };
    // Ties the ad's callbacks to this scene object: once the object is gone they are dropped, so a
    // handler cannot reach into something destroyed.
    ad->registerObject(owner);
    ad->load();
    a.rt->destroy(owner);
    // The load is answered only after this frame, so that the owner's destruction is complete by
    // then.
    a.frames(1);
    a.ads.completeLoad(AdSlot::Second, true, {});
    EXPECT_EQ(loads, 0);
}

TEST(AdNetworks, ShowOpensAtTheNextFrameStartAndClosingRunsTheCloseHandlers) {
    Ads a(AdNetworks::Mode::Scenario);
    auto rewarded = a.ads.primary().rewardedVideo();
    // Every call gives the same rewarded video object, so handlers added once stay in place for
    // later loads.
    EXPECT_EQ(rewarded, a.ads.primary().rewardedVideo());
    for (const char* event : {"opening", "started", "closed"}) {
        AdSignal<>& signal = std::string(event) == "opening"   ? rewarded->opening
                             : std::string(event) == "started" ? rewarded->started
                                                               : rewarded->closed;
        // The event name is captured by value, because the loop variable is gone by the time the
        // handler runs.
        signal.add([&a, event] { a.journal.push_back(event); });
    }
    rewarded->load({}, "unit");
    a.ads.completeLoad(AdSlot::PrimaryRewarded, true, {});
    // Clears what was noted so far, so that the next check sees only what show() itself does.
    a.journal.clear();
    rewarded->show();
    EXPECT_TRUE(a.journal.empty());
    a.frames(1);
    // The opening handlers run at the frame start, ahead of the components' update in the same
    // frame.
    EXPECT_EQ(a.journal, (std::vector<std::string>{"opening", "started", "update"}));
    a.journal.clear();
    ASSERT_EQ(a.ads.topOverlay()->format, AdFormat::RewardedVideo);
    a.ads.closeOverlay();
    // Closing does not wait for a frame: the handler has run by the time closeOverlay() returns.
    EXPECT_EQ(a.journal, (std::vector<std::string>{"closed"}));
}

TEST(AdNetworks, VideoResultsAndClosing) {
    struct Case {
        const char* name;
        std::vector<AdEvent> tool;
        std::vector<ShowResult> expected;
    };
    // A plain close counts as watched to the end. Once a skip or a failure has been reported, the
    // close that follows adds no second result, so the caller hears exactly one result for each
    // show.
    const std::vector<Case> cases = {
        {"closed without a result", {AdEvent::Closed}, {ShowResult::Finished}},
        {"skipped, then closed", {AdEvent::Skipped, AdEvent::Closed}, {ShowResult::Skipped}},
        {"failed, then closed", {AdEvent::Failed, AdEvent::Closed}, {ShowResult::Failed}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ads a(AdNetworks::Mode::Scenario);
        a.ads.video().initialize("game", false);
        a.ads.completeLoad(AdSlot::Video, true, {});
        std::vector<ShowResult> results;
        a.ads.video().show([&](ShowResult r) { results.push_back(r); });
        for (AdEvent e : c.tool) {
            EXPECT_EQ(a.ads.deliver(AdSlot::Video, e), "");
        }
        EXPECT_EQ(results, c.expected);
        EXPECT_FALSE(a.ads.topOverlay());
        // The overlay is gone, so a further close has no ad to act on and is refused with a text.
        EXPECT_EQ(a.ads.deliver(AdSlot::Video, AdEvent::Closed), "no video ad is showing");
    }
}

// A show that cannot display anything still answers its caller, but at the next frame start and
// not inside show(), and it is not counted as shown.
TEST(AdNetworks, AVideoShownWithNothingReadyReportsFailedAtTheNextFrame) {
    Ads a(AdNetworks::Mode::Scenario);
    a.ads.video().initialize("game", false);
    std::vector<ShowResult> results;
    a.ads.video().show([&](ShowResult r) { results.push_back(r); });
    EXPECT_TRUE(results.empty());
    a.frames(1);
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Failed});
    EXPECT_EQ(a.ads.shownCount(AdSlot::Video), 0);
    EXPECT_FALSE(a.ads.topOverlay());
}

TEST(AdNetworks, TheNewestVisibleBannerAtEachPositionIsDrawn) {
    Ads a(AdNetworks::Mode::Scenario);
    // The load is completed before the next banner is made, so the tool's answer cannot go to a
    // different one.
    auto make = [&](BannerPosition p, const char* unit) {
        auto b = a.ads.primary().createBanner(unit, BannerSize::Standard, p);
        b->load({});
        a.ads.completeLoad(AdSlot::PrimaryBanner, true, {});
        return b;
    };
    auto top1 = make(BannerPosition::TopCenter, "top1");
    auto bottom = make(BannerPosition::BottomLeft, "bottom");
    auto top2 = make(BannerPosition::TopCenter, "top2");
    // This banner is the newest at the top but was never loaded, so it must not cover top2.
    a.ads.primary().createBanner("unloaded", BannerSize::Standard, BannerPosition::TopCenter);
    bottom.reset(); // The game dropping a banner leaves it on screen.

    auto units = [&] {
        std::vector<std::string> u;
        for (const BannerState& b : a.ads.drawnBanners()) {
            u.push_back(b.unitId);
        }
        return u;
    };
    EXPECT_EQ(units(), (std::vector<std::string>{"top2", "bottom"}));
    // Three banners were loaded, yet four are counted: for this slot the one that never loaded
    // counts too.
    EXPECT_EQ(a.ads.shownCount(AdSlot::PrimaryBanner), 4);

    top2->hide(); // The one below shows through.
    EXPECT_EQ(units(), (std::vector<std::string>{"top1", "bottom"}));
    // A banner made later takes the position from the older ones there, even from those that were
    // visible.
    auto top3 = make(BannerPosition::TopCenter, "top3");
    EXPECT_EQ(units(), (std::vector<std::string>{"top3", "bottom"}));
    top3->destroy();
    top3->destroy();
    top3->show(); // A destroyed banner stays gone.
    EXPECT_EQ(units(), (std::vector<std::string>{"top1", "bottom"}));
    // Hiding can be undone, unlike destroying: top2 covers top1 again because it is the newer of
    // the two.
    top2->show();
    EXPECT_EQ(units(), (std::vector<std::string>{"top2", "bottom"}));
    // Destroyed banners stay in the list. The order is that of creation: top1, bottom, top2, the
    // unloaded one, then top3 at index 4.
    EXPECT_EQ(a.ads.banners().size(), 5u);
    EXPECT_TRUE(a.ads.banners()[4].destroyed);
}

TEST(AdNetworks, ToolsTargetTheShownOrCurrentAd) {
    Ads a(AdNetworks::Mode::Scenario);
    // The tools answer with a reason when there is nothing to act on, and the reasons differ: no
    // ad made, no ad showing, an event the network does not have, or no load pending.
    EXPECT_EQ(a.ads.deliver(AdSlot::PrimaryInterstitial, AdEvent::Opened),
              "no primary-interstitial ad has been made");
    EXPECT_EQ(a.ads.deliver(AdSlot::Third, AdEvent::Closed), "no third ad is showing");
    EXPECT_EQ(a.ads.deliver(AdSlot::Third, AdEvent::Opened), "third has no opened callback");
    EXPECT_EQ(a.ads.completeLoad(AdSlot::PrimaryInterstitial, true, {}),
              "no primary-interstitial load is pending");

    std::vector<std::string> seen;
    auto shown = a.ads.primary().createInterstitial("shown");
    shown->events.closed.add([&] { seen.push_back("shown closed"); });
    shown->load({});
    a.ads.completeLoad(AdSlot::PrimaryInterstitial, true, {});
    shown->show();
    // Made while the first ad is on screen, so the newest ad and the shown one are now two
    // different objects.
    auto newer = a.ads.primary().createInterstitial("newer");
    newer->events.closed.add([&] { seen.push_back("newer closed"); });
    newer->events.leavingApplication.add([&] { seen.push_back("newer left"); });
    a.ads.deliver(AdSlot::PrimaryInterstitial, AdEvent::Closed); // The shown one.
    a.ads.deliver(AdSlot::PrimaryInterstitial, AdEvent::Left);   // Then the newest.
    // The close went to the ad on screen although a newer one existed, and "newer closed" never
    // appears. With nothing showing any more, the next event went to the newest.
    EXPECT_EQ(seen, (std::vector<std::string>{"shown closed", "newer left"}));
}

TEST(AdNetworks, ThirdNetworkIgnoresPreloadsBeforeItsSdkStarts) {
    Ads a(AdNetworks::Mode::Scenario);
    // With fill on, an accepted preload would be ready after a frame, so an empty result after two
    // frames means the early request was ignored.
    a.ads.setFill(AdSlot::Third, true);
    a.ads.third().preloadInterstitial();
    a.frames(2);
    EXPECT_FALSE(a.ads.third().hasPreloadedInterstitial());
    a.ads.third().startSdk();
    a.ads.third().preloadInterstitial();
    a.frames(1);
    EXPECT_TRUE(a.ads.third().hasPreloadedInterstitial());
}

TEST(AdNetworks, CachedLocationsAreSeparate) {
    Ads a(AdNetworks::Mode::Scenario);
    // Fills one location only; having an ad there must not make the home screen ready or let it
    // show one.
    a.ads.cached().cacheInterstitial("Level Complete");
    a.ads.completeLoad(AdSlot::Cached, true, {});
    EXPECT_TRUE(a.ads.cached().hasInterstitial("Level Complete"));
    EXPECT_FALSE(a.ads.cached().hasInterstitial(CachedAdNetwork::kHomeScreen));
    a.ads.cached().showInterstitial(CachedAdNetwork::kHomeScreen);
    EXPECT_EQ(a.ads.shownCount(AdSlot::Cached), 0);
    // Unlike the primary and second interstitials, which report that no load is pending, this slot
    // takes an unrequested answer and gives it to the home screen.
    a.ads.completeLoad(AdSlot::Cached, true, {}); // Nothing pending: the home screen fills.
    EXPECT_TRUE(a.ads.cached().hasInterstitial(CachedAdNetwork::kHomeScreen));
}

} // namespace
} // namespace canopy::test

/*
 * Chooses which advertising network shows an interstitial at a given moment and keeps the ad
 * objects and their callbacks in order. A placement walks its list through isReady() and showOn(),
 * and refill() starts new loads when the walk finds nothing. Results arrive later through handlers
 * that hold a Ref to this component and do nothing once it is gone. The Second network's readiness
 * is tracked here in isLoaded, while the other networks are asked directly. onStart() must run
 * before the rest, since it fills the ids and creates the first ad objects.
 */
#include "ads/AdScript.hpp"

#include "platform/ads/AdNetworks.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/Runtime.hpp"

#include <functional>

namespace canopy {

// Pairs each result with its name and number. The specialisation stands ahead of describe(), which
// registers a method taking a ShowResult, because a template must be specialised before a use that
// would instantiate it.
template <> const EnumInfo& enumInfo<ShowResult>() {
    static const EnumInfo info{"ShowResult", {{"Failed", 0}, {"Skipped", 1}, {"Finished", 2}}};
    return info;
}

// Each member is registered under a name written out as text, so renaming a C++ member leaves the
// registered name as it was. instance goes through classField because it is static and shared by
// the class.
void AdScript::describe(TypeBuilder<AdScript>& t) {
    t.field("primaryAndroidAapID", &AdScript::primaryAndroidAapID)
        .field("primaryAndroidBannerID", &AdScript::primaryAndroidBannerID)
        .field("primaryAndroidIntertestialID", &AdScript::primaryAndroidIntertestialID)
        .field("primaryAndroidRewadedAdId", &AdScript::primaryAndroidRewadedAdId)
        .field("primaryIOSAapID", &AdScript::primaryIOSAapID)
        .field("primaryIOSBannerID", &AdScript::primaryIOSBannerID)
        .field("primaryIOSIntertestialID", &AdScript::primaryIOSIntertestialID)
        .field("primaryIOSRewadedAdId", &AdScript::primaryIOSRewadedAdId)
        .field("isLoaded", &AdScript::isLoaded)
        .field("didClose", &AdScript::didClose)
        .classField("instance", &AdScript::instance)
        .operation("showMainMenuAdd", &AdScript::showMainMenuAdd)
        .operation("showSelectionAdd", &AdScript::showSelectionAdd)
        .operation("showFinalAdd", &AdScript::showFinalAdd)
        .operation("showSuccessAdd", &AdScript::showSuccessAdd)
        .operation("showFailAdd", &AdScript::showFailAdd)
        .operation("showPauseAdd", &AdScript::showPauseAdd)
        .operation("showMidScene1Add", &AdScript::showMidScene1Add)
        .operation("showMidScene2Add", &AdScript::showMidScene2Add)
        .operation("showStoreSceneAdd", &AdScript::showStoreSceneAdd)
        .operation("showGameplayAdd", &AdScript::showGameplayAdd)
        .operation("BannerTopCenter", &AdScript::BannerTopCenter)
        .operation("BannerTopLeft", &AdScript::BannerTopLeft)
        .operation("BannerTopRight", &AdScript::BannerTopRight)
        .operation("BannerBottomCenter", &AdScript::BannerBottomCenter)
        .operation("BannerBottomLeft", &AdScript::BannerBottomLeft)
        .operation("BannerBottomRight", &AdScript::BannerBottomRight)
        .operation("Hidebanner", &AdScript::Hidebanner)
        .operation("PrimaryINIT", &AdScript::PrimaryINIT)
        .operation("RequestInterstitial", &AdScript::RequestInterstitial)
        .operation("RequestRewardedVideo", &AdScript::RequestRewardedVideo)
        .operation("LoadInterstitialSecond", &AdScript::LoadInterstitialSecond)
        .operation("InterstitialEvents", &AdScript::InterstitialEvents)
        .operation("BannerEvents", &AdScript::BannerEvents)
        .operation("RewardedVideoEvents", &AdScript::RewardedVideoEvents)
        .operation("ShowIntertitialPrimary", &AdScript::ShowIntertitialPrimary)
        .operation("ShowInterstitialSecond", &AdScript::ShowInterstitialSecond)
        .operation("ShowIntertitalVideo", &AdScript::ShowIntertitalVideo)
        .operation("ShowRewadedAd", &AdScript::ShowRewadedAd)
        .operation("IsRewardedAdAvailable", &AdScript::IsRewardedAdAvailable)
        .operation("HandleShowResult", &AdScript::HandleShowResult)
        .operation("HandleOnAdLoaded", &AdScript::HandleOnAdLoaded)
        .operation("HandleOnAdFailedToLoad", &AdScript::HandleOnAdFailedToLoad)
        .operation("HandleOnAdOpened", &AdScript::HandleOnAdOpened)
        .operation("HandleOnAdClosed", &AdScript::HandleOnAdClosed)
        .operation("HandleOnAdLeavingApplication", &AdScript::HandleOnAdLeavingApplication)
        .operation("HandleOnAdLoadedBanner", &AdScript::HandleOnAdLoadedBanner)
        .operation("HandleOnAdFailedToLoadBanner", &AdScript::HandleOnAdFailedToLoadBanner)
        .operation("HandleOnAdOpenedBanner", &AdScript::HandleOnAdOpenedBanner)
        .operation("HandleOnAdClosedBanner", &AdScript::HandleOnAdClosedBanner)
        .operation("HandleOnAdLeftApplicationBanner", &AdScript::HandleOnAdLeftApplicationBanner)
        .operation("HandleRewardBasedVideoLoaded", &AdScript::HandleRewardBasedVideoLoaded)
        .operation("HandleRewardBasedVideoFailedToLoad",
                   &AdScript::HandleRewardBasedVideoFailedToLoad)
        .operation("HandleRewardBasedVideoOpened", &AdScript::HandleRewardBasedVideoOpened)
        .operation("HandleRewardBasedVideoStarted", &AdScript::HandleRewardBasedVideoStarted)
        .operation("HandleRewardBasedVideoRewarded", &AdScript::HandleRewardBasedVideoRewarded)
        .operation("HandleRewardBasedVideoClosed", &AdScript::HandleRewardBasedVideoClosed)
        .operation("HandleRewardBasedVideoLeftApplication",
                   &AdScript::HandleRewardBasedVideoLeftApplication);
}

AdNetworks& AdScript::networks() const {
    return runtime().service<AdNetworks>();
}

void AdScript::logInfo(const std::string& line) {
    runtime().log().info(line);
}

// ---------------------------------------------------------------------------------------
// Life.

void AdScript::onCreate() {
    // Three cases: no orchestrator yet, so this one takes the role and its object survives scene
    // loads; another one holds the role, so this object is destroyed; or the role is already this
    // component's, as after setInstance(), and nothing happens.
    if (!instance) {
        runtime().keepAcrossLoads(object());
        instance = Ref<AdScript>(this);
    } else if (instance.get() != this) {
        // A scene that holds its own copy reuses the orchestrator of an earlier scene.
        runtime().destroy(object());
    }
}

// Fills just the ids that are still empty, so a value set in the scene wins over the
// configuration. Running it a second time changes nothing that is already filled.
void AdScript::takeSettingsIds() {
    const AdConfig& config = networks().config();
    auto fill = [](std::string& field, const std::string& setting) {
        if (field.empty()) {
            field = setting;
        }
    };
    fill(primaryAndroidAapID, config.primaryAndroid.appId);
    fill(primaryAndroidBannerID, config.primaryAndroid.bannerId);
    fill(primaryAndroidIntertestialID, config.primaryAndroid.interstitialId);
    fill(primaryAndroidRewadedAdId, config.primaryAndroid.rewardedId);
    fill(primaryIOSAapID, config.primaryIos.appId);
    fill(primaryIOSBannerID, config.primaryIos.bannerId);
    fill(primaryIOSIntertestialID, config.primaryIos.interstitialId);
    fill(primaryIOSRewadedAdId, config.primaryIos.rewardedId);
}

// The order matters. The ids come first because the primary network's start-up, its requests and
// the banner read them; the primary and third networks are started before they are asked to load;
// and rewardBasedVideo is assigned before RequestRewardedVideo() dereferences it.
void AdScript::onStart() {
    takeSettingsIds();
    AdNetworks& ads = networks();
    ads.video().initialize(ads.config().videoGameId, false);
    ads.cached().cacheInterstitial(CachedAdNetwork::kHomeScreen);
    PrimaryINIT();
    RequestInterstitial();
    ads.third().startSdk();
    ads.third().preloadInterstitial();
    rewardBasedVideo = ads.primary().rewardedVideo();
    RequestRewardedVideo();
    LoadInterstitialSecond();
    BannerTopCenter();
}

void AdScript::onDestroy() {
    // Null until LoadInterstitialSecond() has run, so a component destroyed before that point has
    // nothing to dispose.
    if (interstitialAdSecond) {
        interstitialAdSecond->dispose();
    }
    logInfo("InterstitialAdTest was destroyed!");
}

// ---------------------------------------------------------------------------------------
// Loading.

void AdScript::PrimaryINIT() {
    networks().primary().initialize(primaryAndroidAapID);
}

void AdScript::RequestInterstitial() {
    // Each request makes a new ad object and drops this component's share in the previous one. The
    // new object has no handlers yet, which is why InterstitialEvents() follows each time.
    interstitial = networks().primary().createInterstitial(primaryAndroidIntertestialID);
    // Subscribed before the load starts, so a result that comes back at once still reaches the
    // handlers.
    InterstitialEvents();
    interstitial->load(AdRequest{});
}

// Needs rewardBasedVideo to be set. It can be called repeatedly: each call asks for a load, while
// the subscription is made once per video object.
void AdScript::RequestRewardedVideo() {
    rewardBasedVideo->load(AdRequest{}, primaryAndroidRewadedAdId);
    RewardedVideoEvents();
}

// Creates the next ad for the Second network, wires its callbacks, arranges for the previous ad to
// be disposed, and starts loading last. The load has to stay at the end, or an early result could
// find callbacks that are not set yet.
void AdScript::LoadInterstitialSecond() {
    // Holds the previous ad through the assignment below; without this copy that could release its
    // last owner before its callbacks are rewired further down.
    std::shared_ptr<SecondInterstitial> replaced = interstitialAdSecond;
    interstitialAdSecond =
        networks().second().createInterstitial(networks().config().secondPlacementId);
    interstitialAdSecond->registerObject(Ref<SceneObject>(object()));

    // The callbacks capture this Ref rather than a bare this pointer, since the ad can outlive the
    // component; each one looks the component up again when it fires.
    Ref<AdScript> self(this);
    SecondInterstitial* ad = interstitialAdSecond.get();
    ad->didLoad = [self] {
        if (AdScript* s = self.get()) {
            s->logInfo("Interstitial ad loaded.");
            // This flag is what isReady() reports for the Second network, so the ad becomes
            // eligible for placements from here on.
            s->isLoaded = true;
            // A new ad starts as not closed; activityDestroyed relies on this to tell whether a
            // close came first.
            s->didClose = false;
        }
    };
    ad->didFailWithError = [self](const std::string& error) {
        if (AdScript* s = self.get()) {
            s->logInfo("Interstitial ad failed to load with error: " + error);
        }
    };
    ad->willLogImpression = [self] {
        if (AdScript* s = self.get()) {
            s->logInfo("Interstitial ad logged impression.");
        }
    };
    ad->didClick = [self] {
        if (AdScript* s = self.get()) {
            s->logInfo("Interstitial ad clicked.");
        }
    };
    ad->didClose = [self] {
        if (AdScript* s = self.get()) {
            s->logInfo("Interstitial ad did close.");
            s->didClose = true;
            if (s->interstitialAdSecond) {
                s->interstitialAdSecond->dispose();
            }
        }
    };
    ad->activityDestroyed = [self] {
        // After a normal close didClose is true and this stays silent. The lines are logged just
        // when the activity goes away with no close reported.
        if (AdScript* s = self.get(); s && !s->didClose) {
            s->logInfo("Interstitial activity destroyed without being closed first.");
            s->logInfo("Game should resume.");
        }
    };

    // A replaced ad object would otherwise live on: the failure placement refills on every
    // frame once the time is up. It still delivers its callbacks as before and is disposed
    // right after the last one it can still deliver: its load or failure, or, for one
    // already shown, its close.
    if (replaced && !replaced->isDisposed()) {
        // A weak pointer, because this closure is stored in the ad's own callbacks: a shared one
        // would make the ad own itself and never be freed. If the ad is already gone, lock() gives
        // null and there is nothing to dispose.
        auto disposeAfter = [weak = std::weak_ptr<SecondInterstitial>(replaced)] {
            if (auto old = weak.lock()) {
                old->dispose();
            }
        };
        // Wraps a callback so that it runs first and the ad is disposed afterwards. The old
        // callback is taken by value, so the wrapper keeps its own copy when the member it came
        // from is overwritten.
        auto thenDispose = [disposeAfter](std::function<void()> callback) {
            return [callback, disposeAfter] {
                // A callback may be unset, and calling an empty std::function throws.
                if (callback) {
                    callback();
                }
                disposeAfter();
            };
        };
        replaced->didLoad = thenDispose(replaced->didLoad);
        replaced->didClose = thenDispose(replaced->didClose);
        // Wrapped by hand because this callback carries an error text, which thenDispose's wrapper
        // has no parameter for.
        auto onFail = replaced->didFailWithError;
        replaced->didFailWithError = [onFail, disposeAfter](const std::string& error) {
            if (onFail) {
                onFail(error);
            }
            disposeAfter();
        };
    }
    ad->load();
}

// Adds handlers to the current interstitial. Call it once per ad object, as RequestInterstitial()
// does: a second call would add a second set, and each event would then be handled twice.
void AdScript::InterstitialEvents() {
    Ref<AdScript> self(this);
    auto& events = interstitial->events;
    events.loaded.add([self] {
        if (auto* s = self.get())
            s->HandleOnAdLoaded();
    });
    events.failedToLoad.add([self](const std::string& m) {
        if (auto* s = self.get())
            s->HandleOnAdFailedToLoad(m);
    });
    events.opening.add([self] {
        if (auto* s = self.get())
            s->HandleOnAdOpened();
    });
    events.closed.add([self] {
        if (auto* s = self.get())
            s->HandleOnAdClosed();
    });
    events.leavingApplication.add([self] {
        if (auto* s = self.get())
            s->HandleOnAdLeavingApplication();
    });
}

// Works on the newest banner and, like InterstitialEvents(), has no guard against repeats.
// makeBanner() keeps to one call per banner by creating a fresh object each time.
void AdScript::BannerEvents() {
    Ref<AdScript> self(this);
    auto& events = bannerView->events;
    events.loaded.add([self] {
        if (auto* s = self.get())
            s->HandleOnAdLoadedBanner();
    });
    events.failedToLoad.add([self](const std::string& m) {
        if (auto* s = self.get())
            s->HandleOnAdFailedToLoadBanner(m);
    });
    events.opening.add([self] {
        if (auto* s = self.get())
            s->HandleOnAdOpenedBanner();
    });
    events.closed.add([self] {
        if (auto* s = self.get())
            s->HandleOnAdClosedBanner();
    });
    events.leavingApplication.add([self] {
        if (auto* s = self.get())
            s->HandleOnAdLeftApplicationBanner();
    });
}

void AdScript::RewardedVideoEvents() {
    // The rewarded video is one shared object: subscribing again on every request would
    // deliver each of its events once more per request made.
    if (subscribedRewardedVideo_ == rewardBasedVideo) {
        return;
    }
    // Remembers the object that now carries the handlers. If the network later hands out a
    // different one, the comparison above fails and the new object gets its own subscription.
    subscribedRewardedVideo_ = rewardBasedVideo;
    Ref<AdScript> self(this);
    RewardedVideo& video = *rewardBasedVideo;
    video.loaded.add([self] {
        if (auto* s = self.get())
            s->HandleRewardBasedVideoLoaded();
    });
    video.failedToLoad.add([self](const std::string& m) {
        if (auto* s = self.get())
            s->HandleRewardBasedVideoFailedToLoad(m);
    });
    video.opening.add([self] {
        if (auto* s = self.get())
            s->HandleRewardBasedVideoOpened();
    });
    video.started.add([self] {
        if (auto* s = self.get())
            s->HandleRewardBasedVideoStarted();
    });
    // The reward's details are dropped here, so the handler learns only that a reward was given.
    video.rewarded.add([self](const AdReward&) {
        if (auto* s = self.get())
            s->HandleRewardBasedVideoRewarded();
    });
    video.closed.add([self] {
        if (auto* s = self.get())
            s->HandleRewardBasedVideoClosed();
    });
    video.leavingApplication.add([self] {
        if (auto* s = self.get())
            s->HandleRewardBasedVideoLeftApplication();
    });
}

// ---------------------------------------------------------------------------------------
// Banners.

void AdScript::makeBanner(BannerPosition position) {
    // An earlier banner stays as it is; only the newest is reachable through bannerView.
    bannerView =
        networks().primary().createBanner(primaryAndroidBannerID, BannerSize::Standard, position);
    // The handlers belong to the banner object and not to this component, so each new banner needs
    // its own set, added before loading begins.
    BannerEvents();
    bannerView->load(AdRequest{});
}

// The six banner methods differ only in the position they pass on. onStart() calls this one, so a
// top-centre banner is requested without anyone asking.
void AdScript::BannerTopCenter() {
    makeBanner(BannerPosition::TopCenter);
}
void AdScript::BannerTopLeft() {
    makeBanner(BannerPosition::TopLeft);
}
void AdScript::BannerTopRight() {
    makeBanner(BannerPosition::TopRight);
}
void AdScript::BannerBottomCenter() {
    makeBanner(BannerPosition::BottomCenter);
}
void AdScript::BannerBottomLeft() {
    makeBanner(BannerPosition::BottomLeft);
}
void AdScript::BannerBottomRight() {
    makeBanner(BannerPosition::BottomRight);
}

// Does nothing before the first banner exists. The hidden banner stays in bannerView; a later call
// to one of the position methods creates a new banner instead of showing this one again.
void AdScript::Hidebanner() {
    if (bannerView) {
        bannerView->hide();
    }
}

// ---------------------------------------------------------------------------------------
// Readiness and the show step of each network.

bool AdScript::isReady(Network network) {
    AdNetworks& ads = networks();
    // There is no default case, so a compiler that checks enum switches can point out a network
    // added to the enum but not handled here.
    switch (network) {
    case Network::Second:
        // Answered from our own flag: didLoad raises it and ShowInterstitialSecond() lowers it.
        return isLoaded;
    case Network::Primary:
        // The pointer is null until the first RequestInterstitial(), and then the network counts
        // as not ready.
        return interstitial && interstitial->isLoaded();
    case Network::Cached:
        return ads.cached().hasInterstitial(CachedAdNetwork::kHomeScreen);
    case Network::Video:
        return ads.video().isReady();
    case Network::Third:
        return ads.third().hasPreloadedInterstitial();
    }
    // Reached only with a value outside the enumerators, which then counts as not ready.
    return false;
}

// Shows without reporting success, so callers ask isReady() first. The Second and Primary branches
// check readiness again in their own methods; the Cached, Video and Third branches rely on the
// caller's check.
void AdScript::showOn(Network network) {
    AdNetworks& ads = networks();
    switch (network) {
    case Network::Second:
        ShowInterstitialSecond();
        break;
    case Network::Primary:
        ShowIntertitialPrimary();
        break;
    case Network::Cached:
        ads.cached().showInterstitial(CachedAdNetwork::kHomeScreen);
        break;
    case Network::Video: {
        Ref<AdScript> self(this);
        // The outcome is known only when the video ends, so it comes back through this callback,
        // long after the placement has returned.
        ads.video().show([self](ShowResult result) {
            if (auto* s = self.get())
                s->HandleShowResult(result);
        });
        break;
    }
    case Network::Third:
        ads.third().showInterstitial();
        break;
    }
}

// Takes the array by reference so that its length is deduced. Unlike placement() it starts no
// loads when nothing is ready and leaves that choice to the caller, which is why showFinalAdd()
// and showSuccessAdd() can add a step of their own.
template <std::size_t N> bool AdScript::showFirstReady(const Network (&order)[N]) {
    for (Network n : order) {
        if (isReady(n)) {
            showOn(n);
            return true;
        }
    }
    return false;
}

// Shows at most one ad. With the order Second, Primary, Cached, Video, Third and only Cached and
// Third ready, the first two are skipped, Cached is shown, and Third keeps its ad for another
// time. Loads start only when the whole list was unready.
void AdScript::placement(std::initializer_list<Network> order) {
    for (Network n : order) {
        if (isReady(n)) {
            showOn(n);
            return;
        }
    }
    refill();
}

// Shows nothing itself: the moment that led here may pass without an ad, and what is loaded now
// serves a later placement.
void AdScript::refill() {
    AdNetworks& ads = networks();
    ads.cached().cacheInterstitial(CachedAdNetwork::kHomeScreen);
    PrimaryINIT();
    ads.third().preloadInterstitial();
    // Fetches the rewarded video again without loading it; loading is left to
    // RequestRewardedVideo(), which onStart() and ShowRewadedAd() call.
    rewardBasedVideo = ads.primary().rewardedVideo();
    // An earlier Second ad that is still waiting is replaced here, and its disposal is arranged
    // inside that method.
    LoadInterstitialSecond();
}

// ---------------------------------------------------------------------------------------
// Placements.

void AdScript::showMainMenuAdd() {
    // The order is the priority: a network further right is shown only if those to its left are
    // all unready.
    placement({Network::Second, Network::Primary, Network::Cached, Network::Video, Network::Third});
}

// Prefers the Cached network, which most other placements keep until last.
void AdScript::showSelectionAdd() {
    placement({Network::Cached, Network::Second, Network::Third, Network::Video, Network::Primary});
}

void AdScript::showFailAdd() {
    placement({Network::Primary, Network::Video, Network::Second, Network::Third, Network::Cached});
}

void AdScript::showPauseAdd() {
    placement({Network::Video, Network::Primary, Network::Second, Network::Third, Network::Cached});
}

// Uses the same order as showGameplayAdd(). The lists are written out separately, so a change to
// one leaves the other as it was.
void AdScript::showStoreSceneAdd() {
    placement({Network::Second, Network::Third, Network::Video, Network::Primary, Network::Cached});
}

void AdScript::showGameplayAdd() {
    placement({Network::Second, Network::Third, Network::Video, Network::Primary, Network::Cached});
}

// Starts with the Third network, in the same order as showMidScene2Add().
void AdScript::showMidScene1Add() {
    placement({Network::Third, Network::Second, Network::Video, Network::Primary, Network::Cached});
}

void AdScript::showMidScene2Add() {
    placement({Network::Third, Network::Second, Network::Video, Network::Primary, Network::Cached});
}

void AdScript::showFinalAdd() {
    const Network order[] = {Network::Cached, Network::Video, Network::Second, Network::Third,
                             Network::Primary};
    // An ad was shown, so neither the second look at the Cached network nor the refill takes
    // place.
    if (showFirstReady(order)) {
        return;
    }
    // The cached network is asked once more before anything is refilled.
    if (isReady(Network::Cached)) {
        showOn(Network::Cached);
        return;
    }
    refill();
}

// The one placement that can show two ads in a single call. With Primary and Cached both ready,
// both are shown, Primary first. With Primary alone ready, it is shown and a refill follows; with
// Cached alone ready, only Cached is shown.
void AdScript::showSuccessAdd() {
    const Network firstStage[] = {Network::Primary, Network::Video, Network::Second,
                                  Network::Third};
    // The result is ignored because the Cached step below runs in either case.
    showFirstReady(firstStage);
    // Whatever the first stage showed, the cached network follows or everything refills.
    if (isReady(Network::Cached)) {
        showOn(Network::Cached);
    } else {
        refill();
    }
}

// ---------------------------------------------------------------------------------------
// One network directly.

void AdScript::ShowIntertitialPrimary() {
    // Checked here as well as in isReady(), because this method is also registered for direct use,
    // where no one has checked before.
    if (interstitial && interstitial->isLoaded()) {
        interstitial->show();
    }
}

void AdScript::ShowInterstitialSecond() {
    if (isLoaded) {
        interstitialAdSecond->show();
        // The loaded ad is now used up. The Second network counts as unready until another didLoad
        // arrives, so the same ad is not offered twice.
        isLoaded = false;
    }
}

// Passes no callback, so an ad shown this way does not reach HandleShowResult(); the one shown
// through showOn() does.
void AdScript::ShowIntertitalVideo() {
    if (networks().video().isReady()) {
        networks().video().show();
    }
}

bool AdScript::IsRewardedAdAvailable() {
    return rewardBasedVideo && rewardBasedVideo->isLoaded();
}

// Shows the video only if it is loaded already. Otherwise the call just starts a load and returns,
// and the video does not appear by itself when that load completes: the caller has to ask again.
void AdScript::ShowRewadedAd() {
    if (IsRewardedAdAvailable()) {
        logInfo("************* Available *************");
        rewardBasedVideo->show();
    } else {
        logInfo("************* not Available Requesting New One *************");
        RequestRewardedVideo();
    }
}

// ---------------------------------------------------------------------------------------
// Callbacks.

void AdScript::HandleShowResult(ShowResult result) {
    // A failure goes to the error log, while a skipped or finished ad is ordinary information.
    // None of the outcomes changes any state here.
    switch (result) {
    case ShowResult::Failed:
        runtime().log().error("The ad failed to be shown.");
        break;
    case ShowResult::Skipped:
        logInfo("The ad was skipped before reaching the end.");
        break;
    case ShowResult::Finished:
        logInfo("The ad was successfully shown.");
        break;
    }
}

void AdScript::HandleOnAdLoaded() {
    logInfo("HandleAdLoaded event received");
}
void AdScript::HandleOnAdFailedToLoad(const std::string& message) {
    logInfo("HandleFailedToReceiveAd event received with message: " + message);
}
void AdScript::HandleOnAdOpened() {
    logInfo("HandleAdOpened event received");
}
void AdScript::HandleOnAdClosed() {
    logInfo("HandleAdClosed event received");
    // The closed interstitial has been shown, so the next one is requested at once to be ready for
    // a later placement. The request replaces the ad object and subscribes anew.
    RequestInterstitial();
}
void AdScript::HandleOnAdLeavingApplication() {
    logInfo("HandleAdLeftApplication event received");
}

// The banner handlers log the same texts as the interstitial ones, so a log line alone does not
// tell which kind of ad it concerns.
void AdScript::HandleOnAdLoadedBanner() {
    logInfo("HandleAdLoaded event received");
}
void AdScript::HandleOnAdFailedToLoadBanner(const std::string& message) {
    logInfo("HandleFailedToReceiveAd event received with message: " + message);
}
void AdScript::HandleOnAdOpenedBanner() {
    logInfo("HandleAdOpened event received");
}
void AdScript::HandleOnAdClosedBanner() {
    logInfo("HandleAdClosed event received");
}
void AdScript::HandleOnAdLeftApplicationBanner() {
    logInfo("HandleAdLeftApplication event received");
}

void AdScript::HandleRewardBasedVideoLoaded() {
    logInfo("request has successfully loaded.");
    logInfo("HandleRewardBasedVideoLoaded event received");
}
// Logs without trying again; the next attempt comes when ShowRewadedAd() finds no loaded video.
void AdScript::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
    logInfo("Rewarded Video Failed TO Load");
    logInfo("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
}
void AdScript::HandleRewardBasedVideoOpened() {
    logInfo("HandleRewardBasedVideoOpened event received");
}
void AdScript::HandleRewardBasedVideoStarted() {
    logInfo("HandleRewardBasedVideoStarted event received");
}
void AdScript::HandleRewardBasedVideoRewarded() {}
// Closing starts no new load, unlike the interstitial's close. The next video is requested by the
// next ShowRewadedAd() that finds none available.
void AdScript::HandleRewardBasedVideoClosed() {
    logInfo("HandleRewardBasedVideoClosed event received");
}
void AdScript::HandleRewardBasedVideoLeftApplication() {
    logInfo("HandleRewardBasedVideoLeftApplication event received");
}

namespace {
// A namespace-scope object, so its constructor runs during static initialisation and no explicit
// call is needed to register the type.
const TypeRegistration<AdScript> registration("AdScript");
} // namespace

} // namespace canopy

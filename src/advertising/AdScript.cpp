/*
 * Keeps advertisements from five networks loaded and shows one when a placement asks. A placement
 * names the networks in order of preference; the first ready one shows, and if none is ready the
 * paced refill asks some of them again. One component lives across scene loads, reached through
 * the static instance. onStart fills in missing ids, starts the networks and makes the first
 * requests, so ids and ad objects exist from then on. The networks answer through callbacks that
 * log, track the second network's state and request a new primary interstitial after a close.
 */
#include "advertising/AdScript.hpp"

#include "platform/ads/AdNetworks.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/Runtime.hpp"

#include <algorithm>
#include <functional>

namespace canopy {

template <> const EnumInfo& enumInfo<ShowResult>() {
    static const EnumInfo info{"ShowResult", {{"Failed", 0}, {"Skipped", 1}, {"Finished", 2}}};
    return info;
}

namespace {

// What scenarios read of the ad objects the orchestrator holds: "none" before it has one.
std::string loadState(bool loaded) {
    return loaded ? "loaded" : "not loaded";
}
std::string bannerState(const std::shared_ptr<PrimaryBanner>& banner) {
    // Indexed by the numeric value of BannerPosition, so this list has to keep the enum's order
    // and length; a position added to the enum without a name here would read past the array.
    constexpr const char* kPositions[] = {"TopCenter",    "TopLeft",    "TopRight",
                                          "BottomCenter", "BottomLeft", "BottomRight"};
    return banner ? kPositions[static_cast<int>(banner->position())] : "none";
}
std::string interstitialState(const std::shared_ptr<PrimaryInterstitial>& ad) {
    return ad ? loadState(ad->isLoaded()) : "none";
}
std::string rewardedState(const std::shared_ptr<RewardedVideo>& video) {
    return video ? loadState(video->isLoaded()) : "none";
}
std::string secondState(const std::shared_ptr<SecondInterstitial>& ad) {
    if (!ad) {
        return "none";
    }
    return ad->isDisposed() ? "disposed" : loadState(ad->isLoaded());
}

void describePlacements(TypeBuilder<AdScript>& t) {
    // The design names every placement "...Add".
    using A = AdScript;
    t.operation("showMainMenuAdd", &A::showMainMenuAd)
        .operation("showSelectionAdd", &A::showSelectionAd)
        .operation("showFinalAdd", &A::showFinalAd)
        .operation("showSuccessAdd", &A::showSuccessAd)
        .operation("showFailAdd", &A::showFailAd)
        .operation("showPauseAdd", &A::showPauseAd)
        .operation("showMidScene1Add", &A::showMidScene1Ad)
        .operation("showMidScene2Add", &A::showMidScene2Ad)
        .operation("showStoreSceneAdd", &A::showStoreSceneAd)
        .operation("showGameplayAdd", &A::showGameplayAd);
}

} // namespace

void AdScript::describe(TypeBuilder<AdScript>& t) {
    using A = AdScript;
    // Names given as text are independent of the C++ members, for instance "Hidebanner" for
    // HideBanner, so renaming a member leaves them as they are. The four ad objects are exposed
    // read-only, as the short state words built above.
    t.field("primaryAndroidAapID", &A::primaryAndroidAppId)
        .field("primaryAndroidBannerID", &A::primaryAndroidBannerId)
        .field("primaryAndroidIntertestialID", &A::primaryAndroidInterstitialId)
        .field("primaryAndroidRewadedAdId", &A::primaryAndroidRewardedId)
        .field("primaryIOSAapID", &A::primaryIosAppId)
        .field("primaryIOSBannerID", &A::primaryIosBannerId)
        .field("primaryIOSIntertestialID", &A::primaryIosInterstitialId)
        .field("primaryIOSRewadedAdId", &A::primaryIosRewardedId)
        .fields<&A::isLoaded, &A::didClose>()
        .readOnlyField<&A::bannerView>(bannerState)
        .readOnlyField<&A::interstitial>(interstitialState)
        .readOnlyField<&A::rewardBasedVideo>(rewardedState)
        .readOnlyField<&A::interstitialAdSecond>(secondState)
        .classFields<&A::instance>();
    describePlacements(t);
    t.operations<&A::BannerTopCenter, &A::BannerTopLeft, &A::BannerTopRight, &A::BannerBottomCenter,
                 &A::BannerBottomLeft, &A::BannerBottomRight>()
        .operation("Hidebanner", &A::HideBanner)
        .operations<&A::PrimaryINIT, &A::RequestInterstitial, &A::RequestRewardedVideo,
                    &A::LoadInterstitialSecond, &A::InterstitialEvents, &A::BannerEvents,
                    &A::RewardedVideoEvents>()
        .operation("ShowIntertitialPrimary", &A::ShowInterstitialPrimary)
        .operations<&A::ShowInterstitialSecond>()
        .operation("ShowIntertitalVideo", &A::ShowInterstitialVideo)
        .operation("ShowRewadedAd", &A::ShowRewardedAd)
        .operations<&A::IsRewardedAdAvailable, &A::HandleShowResult, &A::HandleOnAdLoaded,
                    &A::HandleOnAdFailedToLoad, &A::HandleOnAdOpened, &A::HandleOnAdClosed,
                    &A::HandleOnAdLeavingApplication, &A::HandleOnAdLoadedBanner,
                    &A::HandleOnAdFailedToLoadBanner, &A::HandleOnAdOpenedBanner,
                    &A::HandleOnAdClosedBanner, &A::HandleOnAdLeftApplicationBanner,
                    &A::HandleRewardBasedVideoLoaded, &A::HandleRewardBasedVideoFailedToLoad,
                    &A::HandleRewardBasedVideoOpened, &A::HandleRewardBasedVideoStarted,
                    &A::HandleRewardBasedVideoRewarded, &A::HandleRewardBasedVideoClosed,
                    &A::HandleRewardBasedVideoLeftApplication>();
}

namespace {

// The networks outlive scenes, so a callback holds the orchestrator weakly and does nothing
// once it is gone. A handler that takes no arguments ignores the event's (the reward).
template <class... Params> auto forwardTo(AdScript& script, void (AdScript::*handler)(Params...)) {
    // Params come from the handler's signature and args from the event, and if constexpr compiles
    // just one of the two calls. So HandleRewardBasedVideoRewarded, which takes nothing, can
    // subscribe to an event that carries a reward, while a handler with parameters must accept
    // what its event sends.
    return [self = Ref<AdScript>(&script), handler]([[maybe_unused]] const auto&... args) {
        if (AdScript* s = self.get()) {
            if constexpr (sizeof...(Params) == 0) {
                (s->*handler)();
            } else {
                (s->*handler)(args...);
            }
        }
    };
}

// A replaced ad object would otherwise live on: the failure placement refills on every
// frame once the time is up. It still delivers its callbacks as before and is disposed
// right after the last one it can still deliver: its load or failure, or, for one already
// shown, its close.
void disposeAfterLastCallback(const std::shared_ptr<SecondInterstitial>& replaced) {
    // Held weakly because this lambda is stored in the ad's own callbacks: a shared_ptr would make
    // the ad own itself and never be freed.
    auto disposeAfter = [weak = std::weak_ptr<SecondInterstitial>(replaced)] {
        if (auto old = weak.lock()) {
            old->dispose();
        }
    };
    // Takes the old callback by value, since the result is assigned over it, and runs it before
    // disposal. It may be empty, and calling an empty std::function throws, hence the test.
    auto thenDispose = [disposeAfter](std::function<void()> callback) {
        return [callback, disposeAfter] {
            if (callback) {
                callback();
            }
            disposeAfter();
        };
    };
    replaced->didLoad = thenDispose(replaced->didLoad);
    replaced->didClose = thenDispose(replaced->didClose);
    // Copied out before the slot is overwritten. This callback is wrapped by hand because it
    // passes on the error text, which thenDispose has no parameter for.
    auto onFail = replaced->didFailWithError;
    replaced->didFailWithError = [onFail, disposeAfter](const std::string& error) {
        if (onFail) {
            onFail(error);
        }
        disposeAfter();
    };
}

} // namespace

AdNetworks& AdScript::networks() const {
    return runtime().service<AdNetworks>();
}

bool AdScript::screenTaken() const {
    return networks().topOverlay().has_value();
}

AdScript::LoadPacing& AdScript::pacingOf(Network network) {
    return pacing_[static_cast<std::size_t>(network)];
}

// Books the wait after a request: the next one may go out after the current delay, and the delay
// doubles up to kLongestRetrySeconds. With a delay of 4 at time 10, nextAt becomes 14 and the
// delay 8; asked again at 14, nextAt becomes 22 and the delay 16, if the limit is no lower.
// Unscaled time is read so that a changed game speed does not alter the waits.
void AdScript::requested(Network network) {
    LoadPacing& pacing = pacingOf(network);
    pacing.nextAt = runtime().time().unscaledTime() + pacing.delay;
    pacing.delay = std::min(pacing.delay * 2, kLongestRetrySeconds);
}

// Decides and records in one step: a true answer has already booked the next wait, so the caller
// must send the request right then, and calling this just to look would use up a turn. A network
// that is ready gets its pacing reset and no request.
bool AdScript::mayRequest(Network network) {
    if (isReady(network)) {
        pacingOf(network) = {}; // It has one to show: the next time it needs one, ask at once.
        return false;
    }
    if (runtime().time().unscaledTime() < pacingOf(network).nextAt) {
        return false;
    }
    requested(network);
    return true;
}

void AdScript::logInfo(const std::string& line) {
    runtime().log().info(line);
}

// ---------------------------------------------------------------------------------------
// Life.

void AdScript::onCreate() {
    // The first one to be created becomes the shared instance and is kept across scene loads; a
    // later one finds instance set and removes its own object. The last test covers a component
    // that is already the instance, which must not destroy itself.
    if (!instance) {
        runtime().keepAcrossLoads(object());
        instance = Ref<AdScript>(this);
    } else if (instance.get() != this) {
        // A scene that holds its own copy reuses the orchestrator of an earlier scene.
        runtime().destroy(object());
    }
}

void AdScript::takeSettingsIds() {
    const AdConfig& config = networks().config();
    auto fill = [](std::string& field, const std::string& setting) {
        if (field.empty()) {
            field = setting;
        }
    };
    fill(primaryAndroidAppId, config.primaryAndroid.appId);
    fill(primaryAndroidBannerId, config.primaryAndroid.bannerId);
    fill(primaryAndroidInterstitialId, config.primaryAndroid.interstitialId);
    fill(primaryAndroidRewardedId, config.primaryAndroid.rewardedId);
    fill(primaryIosAppId, config.primaryIos.appId);
    fill(primaryIosBannerId, config.primaryIos.bannerId);
    fill(primaryIosInterstitialId, config.primaryIos.interstitialId);
    fill(primaryIosRewardedId, config.primaryIos.rewardedId);
}

void AdScript::onStart() {
    takeSettingsIds();
    AdNetworks& ads = networks();
    ads.video().initialize(ads.config().videoGameId, false);
    ads.cached().cacheInterstitial(CachedAdNetwork::kHomeScreen);
    PrimaryINIT();
    RequestInterstitial();
    ads.third().startSdk();
    ads.third().preloadInterstitial();
    // RequestRewardedVideo dereferences this pointer, so it is fetched before the call.
    rewardBasedVideo = ads.primary().rewardedVideo();
    RequestRewardedVideo();
    LoadInterstitialSecond();
    BannerTopCenter();
    // The loads above went out without mayRequest, so they are booked here; otherwise the first
    // refill could ask these three again at once. Primary and Video are left out because refill
    // does not pace them.
    for (Network asked : {Network::Cached, Network::Third, Network::Second}) {
        requested(asked);
    }
}

void AdScript::onDestroy() {
    // Null until the first LoadInterstitialSecond. Events that other ad objects raise once this
    // component is gone are dropped by forwardTo's weak reference.
    if (interstitialAdSecond) {
        interstitialAdSecond->dispose();
    }
    logInfo("InterstitialAdTest was destroyed!");
}

// ---------------------------------------------------------------------------------------
// Loading.

void AdScript::PrimaryINIT() {
    networks().primary().initialize(primaryAndroidAppId);
}

void AdScript::RequestInterstitial() {
    // A new ad object is made for each load, at start and again after each close. Its handlers are
    // added before load, so an event raised early is not missed.
    interstitial = networks().primary().createInterstitial(primaryAndroidInterstitialId);
    InterstitialEvents();
    interstitial->load(AdRequest{});
}

void AdScript::RequestRewardedVideo() {
    rewardBasedVideo->load(AdRequest{}, primaryAndroidRewardedId);
    RewardedVideoEvents();
}

// Replaces the current ad. The old one is held in a local because the member is overwritten first;
// if it is not yet disposed, its callbacks are wrapped so that it goes after the last of them. The
// new ad is bound before load, so its first callback finds a handler.
void AdScript::LoadInterstitialSecond() {
    std::shared_ptr<SecondInterstitial> replaced = interstitialAdSecond;
    interstitialAdSecond =
        networks().second().createInterstitial(networks().config().secondPlacementId);
    interstitialAdSecond->registerObject(Ref<SceneObject>(object()));
    bindSecondInterstitial();
    if (replaced && !replaced->isDisposed()) {
        disposeAfterLastCallback(replaced);
    }
    interstitialAdSecond->load();
}

// Plain assignment, one handler per slot: binding the same ad twice leaves one of each, unlike the
// add calls in InterstitialEvents and BannerEvents.
void AdScript::bindSecondInterstitial() {
    SecondInterstitial& ad = *interstitialAdSecond;
    ad.didLoad = forwardTo(*this, &AdScript::onSecondLoaded);
    ad.didFailWithError = forwardTo(*this, &AdScript::onSecondFailedToLoad);
    ad.willLogImpression = forwardTo(*this, &AdScript::onSecondImpression);
    ad.didClick = forwardTo(*this, &AdScript::onSecondClicked);
    ad.didClose = forwardTo(*this, &AdScript::onSecondClosed);
    ad.activityDestroyed = forwardTo(*this, &AdScript::onSecondActivityDestroyed);
}

// Meant to run once for each ad object: a second call on the same one would add every handler
// again, log its events twice and request two ads after a close. RequestInterstitial makes a fresh
// object before calling.
void AdScript::InterstitialEvents() {
    auto& events = interstitial->events;
    events.loaded.add(forwardTo(*this, &AdScript::HandleOnAdLoaded));
    events.failedToLoad.add(forwardTo(*this, &AdScript::HandleOnAdFailedToLoad));
    events.opening.add(forwardTo(*this, &AdScript::HandleOnAdOpened));
    events.closed.add(forwardTo(*this, &AdScript::HandleOnAdClosed));
    events.leavingApplication.add(forwardTo(*this, &AdScript::HandleOnAdLeavingApplication));
}

void AdScript::BannerEvents() {
    auto& events = bannerView->events;
    events.loaded.add(forwardTo(*this, &AdScript::HandleOnAdLoadedBanner));
    events.failedToLoad.add(forwardTo(*this, &AdScript::HandleOnAdFailedToLoadBanner));
    events.opening.add(forwardTo(*this, &AdScript::HandleOnAdOpenedBanner));
    events.closed.add(forwardTo(*this, &AdScript::HandleOnAdClosedBanner));
    events.leavingApplication.add(forwardTo(*this, &AdScript::HandleOnAdLeftApplicationBanner));
}

void AdScript::RewardedVideoEvents() {
    // The rewarded video is one shared object: subscribing again on every request would
    // deliver each of its events once more per request made.
    if (subscribedRewardedVideo_ == rewardBasedVideo) {
        return;
    }
    subscribedRewardedVideo_ = rewardBasedVideo;
    RewardedVideo& video = *rewardBasedVideo;
    video.loaded.add(forwardTo(*this, &AdScript::HandleRewardBasedVideoLoaded));
    video.failedToLoad.add(forwardTo(*this, &AdScript::HandleRewardBasedVideoFailedToLoad));
    video.opening.add(forwardTo(*this, &AdScript::HandleRewardBasedVideoOpened));
    video.started.add(forwardTo(*this, &AdScript::HandleRewardBasedVideoStarted));
    video.rewarded.add(forwardTo(*this, &AdScript::HandleRewardBasedVideoRewarded));
    video.closed.add(forwardTo(*this, &AdScript::HandleRewardBasedVideoClosed));
    video.leavingApplication.add(
        forwardTo(*this, &AdScript::HandleRewardBasedVideoLeftApplication));
}

// ---------------------------------------------------------------------------------------
// Banners.

void AdScript::makeBanner(BannerPosition position) {
    // An earlier banner stays as it is; only the newest is reachable through bannerView.
    bannerView =
        networks().primary().createBanner(primaryAndroidBannerId, BannerSize::Standard, position);
    BannerEvents();
    bannerView->load(AdRequest{});
}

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

void AdScript::HideBanner() {
    if (bannerView) {
        // Reaches the newest banner alone, so hide it before making another if just one should
        // stay on screen.
        bannerView->hide();
    }
}

// ---------------------------------------------------------------------------------------
// Readiness and the show step of each network.

bool AdScript::isReady(Network network) {
    AdNetworks& ads = networks();
    switch (network) {
    case Network::Second:
        // This network's readiness is tracked here rather than asked for: onSecondLoaded sets the
        // flag and ShowInterstitialSecond clears it.
        return isLoaded;
    case Network::Primary:
        return interstitial && interstitial->isLoaded();
    case Network::Cached:
        return ads.cached().hasInterstitial(CachedAdNetwork::kHomeScreen);
    case Network::Video:
        return ads.video().isReady();
    case Network::Third:
        return ads.third().hasPreloadedInterstitial();
    }
    return false;
}

// Expects a network that isReady has accepted. If another advertisement is up it logs and leaves
// both the ad and its pacing as they are, so the ad can be shown by a later placement.
void AdScript::showOn(Network network) {
    if (screenTaken()) {
        logInfo("AdScript: an advertisement is on screen already; another waits for a later "
                "placement");
        return;
    }
    pacingOf(network) = {}; // Spent: its next load is asked for at once.
    AdNetworks& ads = networks();
    switch (network) {
    case Network::Second:
        ShowInterstitialSecond();
        break;
    case Network::Primary:
        ShowInterstitialPrimary();
        break;
    case Network::Cached:
        ads.cached().showInterstitial(CachedAdNetwork::kHomeScreen);
        break;
    case Network::Video: {
        ads.video().show(forwardTo(*this, &AdScript::HandleShowResult));
        break;
    }
    case Network::Third:
        ads.third().showInterstitial();
        break;
    }
}

// Takes the networks in the order given and stops at the first that is ready. With {Cached,
// Second, Third}, Cached empty and Second loaded, Second is shown and Third is not asked. True
// means one was ready, even if showOn held it back because the screen was taken.
bool AdScript::showFirstReady(std::initializer_list<Network> order) {
    for (Network n : order) {
        if (isReady(n)) {
            showOn(n);
            return true;
        }
    }
    return false;
}

void AdScript::placement(std::initializer_list<Network> order) {
    if (!showFirstReady(order)) {
        refill();
    }
}

// May be called on every frame: mayRequest lets a network's request through only when its own wait
// is over. The primary interstitial is not asked for here, as its next load comes from
// HandleOnAdClosed, and the rewarded video is just fetched again, not loaded.
void AdScript::refill() {
    AdNetworks& ads = networks();
    if (mayRequest(Network::Cached)) {
        ads.cached().cacheInterstitial(CachedAdNetwork::kHomeScreen);
    }
    PrimaryINIT();
    if (mayRequest(Network::Third)) {
        ads.third().preloadInterstitial();
    }
    rewardBasedVideo = ads.primary().rewardedVideo();
    if (mayRequest(Network::Second)) {
        LoadInterstitialSecond();
    }
}

// ---------------------------------------------------------------------------------------
// Placements.

void AdScript::showMainMenuAd() {
    // The list is an order of preference. The methods that call placement() name all five
    // networks, so a refill means that none had anything to show.
    placement({Network::Second, Network::Primary, Network::Cached, Network::Video, Network::Third});
}

void AdScript::showSelectionAd() {
    placement({Network::Cached, Network::Second, Network::Third, Network::Video, Network::Primary});
}

void AdScript::showFailAd() {
    placement({Network::Primary, Network::Video, Network::Second, Network::Third, Network::Cached});
}

void AdScript::showPauseAd() {
    placement({Network::Video, Network::Primary, Network::Second, Network::Third, Network::Cached});
}

void AdScript::showStoreSceneAd() {
    placement({Network::Second, Network::Third, Network::Video, Network::Primary, Network::Cached});
}

void AdScript::showGameplayAd() {
    placement({Network::Second, Network::Third, Network::Video, Network::Primary, Network::Cached});
}

void AdScript::showMidScene1Ad() {
    placement({Network::Third, Network::Second, Network::Video, Network::Primary, Network::Cached});
}

void AdScript::showMidScene2Ad() {
    placement({Network::Third, Network::Second, Network::Video, Network::Primary, Network::Cached});
}

void AdScript::showFinalAd() {
    if (showFirstReady(
            {Network::Cached, Network::Video, Network::Second, Network::Third, Network::Primary})) {
        return;
    }
    // The cached network is asked once more before anything is refilled.
    if (isReady(Network::Cached)) {
        // Reached if the cached network became ready after the first pass had asked it.
        showOn(Network::Cached);
        return;
    }
    refill();
}

void AdScript::showSuccessAd() {
    // The answer is not used, and Cached is left off the list because it has its own turn next. If
    // Primary was shown and is on screen by then, showOn(Cached) just logs and keeps the cached
    // ad; if Cached is not ready, refill runs even though Primary was shown.
    showFirstReady({Network::Primary, Network::Video, Network::Second, Network::Third});
    // Whatever the first stage showed, the cached network follows or everything refills.
    if (isReady(Network::Cached)) {
        showOn(Network::Cached);
    } else {
        refill();
    }
}

// ---------------------------------------------------------------------------------------
// One network directly.

void AdScript::ShowInterstitialPrimary() {
    if (interstitial && interstitial->isLoaded() && !screenTaken()) {
        interstitial->show();
    }
}

void AdScript::ShowInterstitialSecond() {
    if (isLoaded && !screenTaken()) {
        interstitialAdSecond->show();
        // One load serves one showing: this network counts as not ready until onSecondLoaded runs
        // again.
        isLoaded = false;
    }
}

void AdScript::ShowInterstitialVideo() {
    if (networks().video().isReady() && !screenTaken()) {
        networks().video().show();
    }
}

bool AdScript::IsRewardedAdAvailable() {
    return rewardBasedVideo && rewardBasedVideo->isLoaded();
}

// A loaded video is shown, or stays loaded while the screen is taken; with none loaded a new one
// is asked for. That request does not go through mayRequest, so its pacing does not apply.
void AdScript::ShowRewardedAd() {
    if (IsRewardedAdAvailable()) {
        logInfo("************* Available *************");
        if (screenTaken()) {
            return; // Shown when asked again, once the screen is free.
        }
        rewardBasedVideo->show();
    } else {
        logInfo("************* not Available Requesting New One *************");
        RequestRewardedVideo();
    }
}

// ---------------------------------------------------------------------------------------
// Callbacks.

void AdScript::HandleShowResult(ShowResult result) {
    // The result is just logged; no other network is tried after a failure, which is written as an
    // error rather than as information.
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
    // The shown ad is spent, so its successor starts loading right away and can serve a later
    // placement if the load succeeds.
    RequestInterstitial();
}
void AdScript::HandleOnAdLeavingApplication() {
    logInfo("HandleAdLeftApplication event received");
}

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
void AdScript::HandleRewardBasedVideoClosed() {
    logInfo("HandleRewardBasedVideoClosed event received");
}
void AdScript::HandleRewardBasedVideoLeftApplication() {
    logInfo("HandleRewardBasedVideoLeftApplication event received");
}

void AdScript::onSecondLoaded() {
    logInfo("Interstitial ad loaded.");
    // Lets ShowInterstitialSecond through. Clearing didClose starts a new round, so
    // onSecondActivityDestroyed can tell whether a close came first.
    isLoaded = true;
    didClose = false;
}
void AdScript::onSecondFailedToLoad(const std::string& error) {
    // isLoaded is left alone; the next attempt comes from a refill, once mayRequest's wait is
    // over.
    logInfo("Interstitial ad failed to load with error: " + error);
}
void AdScript::onSecondImpression() {
    logInfo("Interstitial ad logged impression.");
}
void AdScript::onSecondClicked() {
    logInfo("Interstitial ad clicked.");
}
void AdScript::onSecondClosed() {
    logInfo("Interstitial ad did close.");
    didClose = true;
    if (interstitialAdSecond) {
        // Disposed but kept in the member: secondState then reads "disposed", and
        // LoadInterstitialSecond sees that it needs no wrapping.
        interstitialAdSecond->dispose();
    }
}
void AdScript::onSecondActivityDestroyed() {
    // After a normal close didClose is true and nothing is logged; the lines are for an activity
    // that ends with no close before it.
    if (!didClose) {
        logInfo("Interstitial activity destroyed without being closed first.");
        logInfo("Game should resume.");
    }
}

namespace {
const TypeRegistration<AdScript> registration("AdScript");
} // namespace

} // namespace canopy

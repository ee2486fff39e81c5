#pragma once
// The one advertising orchestrator. The game flow asks it for an advertisement at fixed
// moments (placements); each placement tries the networks in its own order, shows the first
// ready interstitial and otherwise asks every network to load for next time. Nothing here
// waits for a network: loads complete later through callbacks. Also keeps the top-centre
// banner. Reaches the networks through the platform's AdNetworks service.
//
// One full-screen advertisement at a time: while one is up, a show is held back (a placement
// asked for then shows nothing more). And loads are paced: a network without an ad is asked
// again only after a delay that doubles, from 2 s up to 2 minutes, for as long as it stays
// without one, so a failing network is never asked on every frame.

#include "platform/core/Ref.hpp"
#include "platform/scene/Component.hpp"

#include <array>
#include <initializer_list>
#include <memory>
#include <string>

namespace canopy {

class AdNetworks;
class PrimaryBanner;
class PrimaryInterstitial;
class RewardedVideo;
class SecondInterstitial;
enum class BannerPosition;
enum class ShowResult;

class AdScript : public Component {
public:
    static void describe(TypeBuilder<AdScript>& t);

    /// The one orchestrator; every caller goes through it.
    static inline Ref<AdScript> instance;
    static AdScript* Instance() { return instance.get(); }
    static void setInstance(AdScript* script) { instance = Ref<AdScript>(script); }

    // Account ids: settings from the advertising configuration, unless the scene sets them.
    std::string primaryAndroidAppId;
    std::string primaryAndroidBannerId;
    std::string primaryAndroidInterstitialId;
    std::string primaryAndroidRewardedId;
    std::string primaryIosAppId;
    std::string primaryIosBannerId;
    std::string primaryIosInterstitialId;
    std::string primaryIosRewardedId;

    // Placements.
    void showMainMenuAd();
    void showSelectionAd();
    void showFinalAd();
    void showSuccessAd();
    void showFailAd();
    void showPauseAd();
    void showMidScene1Ad();
    void showMidScene2Ad();
    void showStoreSceneAd();
    void showGameplayAd();

    // Banners.
    void BannerTopCenter();
    void BannerTopLeft();
    void BannerTopRight();
    void BannerBottomCenter();
    void BannerBottomLeft();
    void BannerBottomRight();
    void HideBanner();

    // Loading.
    void PrimaryINIT();
    void RequestInterstitial();
    void RequestRewardedVideo();
    void LoadInterstitialSecond();
    void InterstitialEvents();
    void BannerEvents();
    void RewardedVideoEvents();

    // One network directly.
    void ShowInterstitialPrimary();
    void ShowInterstitialSecond();
    void ShowInterstitialVideo();
    void ShowRewardedAd();
    bool IsRewardedAdAvailable();

    // Network callbacks.
    void HandleShowResult(ShowResult result);
    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad(const std::string& message);
    void HandleOnAdOpened();
    void HandleOnAdClosed();
    void HandleOnAdLeavingApplication();
    void HandleOnAdLoadedBanner();
    void HandleOnAdFailedToLoadBanner(const std::string& message);
    void HandleOnAdOpenedBanner();
    void HandleOnAdClosedBanner();
    void HandleOnAdLeftApplicationBanner();
    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(const std::string& message);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoRewarded();
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoLeftApplication();

protected:
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

    static constexpr double kFirstRetrySeconds = 2;
    static constexpr double kLongestRetrySeconds = 120;

private:
    enum class Network { Second, Primary, Cached, Video, Third };

    /// When a network may be asked to load again, and how long it waits after that.
    struct LoadPacing {
        double nextAt = 0; // Unscaled seconds: the networks load in real time.
        double delay = kFirstRetrySeconds;
    };

    AdNetworks& networks() const;
    /// A full-screen advertisement is on the screen.
    bool screenTaken() const;
    LoadPacing& pacingOf(Network network);
    /// Whether `network`, without an ad now, may be asked to load; counts the request.
    bool mayRequest(Network network);
    void requested(Network network);
    void takeSettingsIds();
    bool isReady(Network network);
    void showOn(Network network);
    /// Shows on the first ready network of `order`; false when none was ready.
    bool showFirstReady(std::initializer_list<Network> order);
    void placement(std::initializer_list<Network> order);
    void refill();
    void makeBanner(BannerPosition position);
    /// The second network's callbacks on the newest of its ad objects.
    void bindSecondInterstitial();
    void onSecondLoaded();
    void onSecondFailedToLoad(const std::string& error);
    void onSecondImpression();
    void onSecondClicked();
    void onSecondClosed();
    void onSecondActivityDestroyed();
    void logInfo(const std::string& line);

    std::shared_ptr<PrimaryBanner> bannerView;
    std::shared_ptr<PrimaryInterstitial> interstitial;
    std::shared_ptr<RewardedVideo> rewardBasedVideo;
    std::shared_ptr<SecondInterstitial> interstitialAdSecond;
    std::shared_ptr<RewardedVideo> subscribedRewardedVideo_;
    bool isLoaded = false;
    bool didClose = false;
    std::array<LoadPacing, 5> pacing_{};
};

} // namespace canopy

#pragma once
// The one advertising orchestrator. The game flow asks it for an advertisement at fixed
// moments (placements); each placement tries the networks in its own order, shows the first
// ready interstitial and otherwise asks every network to load for next time. Nothing here
// waits for a network: loads complete later through callbacks. Also keeps the top-centre
// banner. Reaches the networks through the platform's AdNetworks service.

#include "platform/core/Ref.hpp"
#include "platform/scene/Component.hpp"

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

private:
    enum class Network { Second, Primary, Cached, Video, Third };

    AdNetworks& networks() const;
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
};

} // namespace canopy

#pragma once
// Client interface of the primary ad network: banners, interstitials and the network's one
// shared rewarded-video object. Loads return at once; their outcome and every other event
// arrive later through the ad's handler lists, on the main thread at the start of a frame.
// Depends on AdSignal and AdTypes only.

#include "platform/ads/AdSignal.hpp"
#include "platform/ads/AdTypes.hpp"

#include <memory>
#include <string>

namespace canopy {

/// The five events of banners and interstitials.
struct PrimaryAdEvents {
    AdSignal<> loaded;
    AdSignal<const std::string&> failedToLoad; // With the network's message.
    AdSignal<> opening;
    AdSignal<> closed;
    AdSignal<> leavingApplication;
};

class PrimaryBanner {
public:
    virtual ~PrimaryBanner() = default;

    virtual const std::string& unitId() const = 0;
    virtual BannerPosition position() const = 0;
    /// Shown at its position once loaded, until hidden or destroyed.
    virtual void load(const AdRequest& request) = 0;
    virtual void hide() = 0;
    virtual void show() = 0;
    /// Removes it from the screen for good; it delivers nothing more.
    virtual void destroy() = 0;

    PrimaryAdEvents events;
};

class PrimaryInterstitial {
public:
    virtual ~PrimaryInterstitial() = default;

    virtual const std::string& unitId() const = 0;
    virtual void load(const AdRequest& request) = 0;
    /// Loaded and not shown since; answers at once.
    virtual bool isLoaded() const = 0;
    /// Displays the ad when loaded; otherwise nothing happens.
    virtual void show() = 0;
    virtual void destroy() = 0;

    PrimaryAdEvents events;
};

/// The network's single rewarded-video object, loaded for a unit id at each request.
class RewardedVideo {
public:
    virtual ~RewardedVideo() = default;

    virtual void load(const AdRequest& request, const std::string& unitId) = 0;
    virtual bool isLoaded() const = 0;
    /// Displays the video when loaded; otherwise nothing happens.
    virtual void show() = 0;

    AdSignal<> loaded;
    AdSignal<const std::string&> failedToLoad;
    AdSignal<> opening;
    AdSignal<> started;
    AdSignal<const AdReward&> rewarded;
    AdSignal<> closed;
    AdSignal<> leavingApplication;
};

class PrimaryAdNetwork {
public:
    virtual ~PrimaryAdNetwork() = default;

    virtual void initialize(const std::string& appId) = 0;
    virtual std::shared_ptr<PrimaryBanner> createBanner(const std::string& unitId, BannerSize size,
                                                        BannerPosition position) = 0;
    virtual std::shared_ptr<PrimaryInterstitial> createInterstitial(const std::string& unitId) = 0;
    /// The same object at every call.
    virtual std::shared_ptr<RewardedVideo> rewardedVideo() = 0;
};

} // namespace canopy

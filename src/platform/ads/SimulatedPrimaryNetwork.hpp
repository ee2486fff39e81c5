#pragma once
// The primary ad network as the local simulation plays it: banners, interstitials and the
// shared rewarded video are simulated ads whose loads and events the AdSimulator delivers.
// Depends on PrimaryAdNetwork and AdSimulator.

#include "platform/ads/AdSimulator.hpp"
#include "platform/ads/PrimaryAdNetwork.hpp"

#include <memory>
#include <string>

namespace canopy {

class SimulatedPrimaryNetwork final : public PrimaryAdNetwork {
public:
    explicit SimulatedPrimaryNetwork(std::weak_ptr<AdSimulator> simulator);

    void initialize(const std::string& appId) override { appId_ = appId; }
    const std::string& appId() const { return appId_; }
    std::shared_ptr<PrimaryBanner> createBanner(const std::string& unitId, BannerSize size,
                                                BannerPosition position) override;
    std::shared_ptr<PrimaryInterstitial> createInterstitial(const std::string& unitId) override;
    std::shared_ptr<RewardedVideo> rewardedVideo() override { return rewarded_; }

private:
    std::weak_ptr<AdSimulator> simulator_;
    std::string appId_;
    std::shared_ptr<RewardedVideo> rewarded_;
};

} // namespace canopy

#pragma once
// The third interstitial network as the local simulation plays it: one preloaded
// interstitial of the default zone at a time. Depends on ThirdAdNetwork and AdSimulator.

#include "platform/ads/AdSimulator.hpp"
#include "platform/ads/ThirdAdNetwork.hpp"

#include <memory>

namespace canopy {

class SilentInterstitial;

class SimulatedThirdNetwork final : public ThirdAdNetwork {
public:
    explicit SimulatedThirdNetwork(std::weak_ptr<AdSimulator> simulator);

    void startSdk() override { started_ = true; }
    bool isStarted() const override { return started_; }
    void preloadInterstitial() override;
    bool hasPreloadedInterstitial() const override;
    void showInterstitial() override;

    /// The default zone's interstitial, for tools.
    std::shared_ptr<SimulatedAd> preloaded() const;

private:
    std::shared_ptr<SilentInterstitial> preload_;
    bool started_ = false;
};

} // namespace canopy

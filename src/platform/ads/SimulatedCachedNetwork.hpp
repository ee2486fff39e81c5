#pragma once
// The cached interstitial network as the local simulation plays it: one interstitial per
// named location, cached on request. Depends on CachedAdNetwork and AdSimulator.

#include "platform/ads/AdSimulator.hpp"
#include "platform/ads/CachedAdNetwork.hpp"

#include <map>
#include <memory>
#include <string>

namespace canopy {

class SilentInterstitial;

class SimulatedCachedNetwork final : public CachedAdNetwork {
public:
    explicit SimulatedCachedNetwork(std::weak_ptr<AdSimulator> simulator)
        : simulator_(std::move(simulator)) {}
    ~SimulatedCachedNetwork() override;

    void cacheInterstitial(std::string_view location) override;
    bool hasInterstitial(std::string_view location) const override;
    void showInterstitial(std::string_view location) override;

    /// The interstitial of a location (made on first use), for tools.
    std::shared_ptr<SimulatedAd> location(std::string_view name);

private:
    SilentInterstitial& at(std::string_view name);

    std::weak_ptr<AdSimulator> simulator_;
    std::map<std::string, std::shared_ptr<SilentInterstitial>, std::less<>> locations_;
};

} // namespace canopy

#pragma once
// The second interstitial network as the local simulation plays it: every ad object the
// game creates is a simulated ad; callbacks reach it only while its registered scene
// object exists and until it is disposed. Depends on SecondAdNetwork and AdSimulator.

#include "platform/ads/AdSimulator.hpp"
#include "platform/ads/SecondAdNetwork.hpp"

#include <memory>
#include <string>

namespace canopy {

class SimulatedSecondNetwork final : public SecondAdNetwork {
public:
    explicit SimulatedSecondNetwork(std::weak_ptr<AdSimulator> simulator)
        : simulator_(std::move(simulator)) {}

    std::shared_ptr<SecondInterstitial> createInterstitial(const std::string& placementId) override;

private:
    std::weak_ptr<AdSimulator> simulator_;
};

} // namespace canopy

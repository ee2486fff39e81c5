// The network has no callbacks: the game learns of a preload only by asking.

#include "platform/ads/SimulatedThirdNetwork.hpp"

#include "platform/ads/SilentInterstitial.hpp"

namespace canopy {

SimulatedThirdNetwork::SimulatedThirdNetwork(std::weak_ptr<AdSimulator> simulator)
    : preload_(makeTrackedAd<SilentInterstitial>(simulator, true, AdSlot::Third)) {}

void SimulatedThirdNetwork::preloadInterstitial() {
    if (started_) {
        preload_->fetch();
    }
}

bool SimulatedThirdNetwork::hasPreloadedInterstitial() const {
    return preload_->ready();
}

void SimulatedThirdNetwork::showInterstitial() {
    preload_->show();
}

std::shared_ptr<SimulatedAd> SimulatedThirdNetwork::preloaded() const {
    return preload_;
}

} // namespace canopy

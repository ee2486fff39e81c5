// The network has no callbacks: the game learns of a preload only by asking.

#include "platform/ads/SimulatedThirdNetwork.hpp"

#include "platform/ads/SilentInterstitial.hpp"

namespace canopy {

SimulatedThirdNetwork::SimulatedThirdNetwork(std::weak_ptr<AdSimulator> simulator)
    : preload_(std::make_shared<SilentInterstitial>(simulator, AdSlot::Third)) {
    if (auto sim = simulator.lock()) {
        sim->track(preload_, true);
    }
}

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

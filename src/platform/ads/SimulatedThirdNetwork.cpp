// The network has no callbacks: the game learns of a preload only by asking.

#include "platform/ads/SimulatedThirdNetwork.hpp"

namespace canopy {

class SimulatedThirdNetwork::Preload final : public SimulatedAd {
  public:
    explicit Preload(std::weak_ptr<AdSimulator> sim) : SimulatedAd(std::move(sim), AdSlot::Third) {}

    void fetch() {
        if (!ready()) {
            requestLoad();
        }
    }
    void show() { showOverlay(AdFormat::Interstitial); }
    void deliver(AdEvent event) override {
        if (event == AdEvent::Closed) {
            lowerOverlay();
        }
    }

  private:
    void loadCompleted(bool, const std::string&) override {}
};

SimulatedThirdNetwork::SimulatedThirdNetwork(std::weak_ptr<AdSimulator> simulator)
    : preload_(std::make_shared<Preload>(simulator)) {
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

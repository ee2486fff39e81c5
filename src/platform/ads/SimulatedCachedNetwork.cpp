// Locations are kept for the whole run; the game uses one.

#include "platform/ads/SimulatedCachedNetwork.hpp"

namespace canopy {

class SimulatedCachedNetwork::Location final : public SimulatedAd {
  public:
    explicit Location(std::weak_ptr<AdSimulator> sim)
        : SimulatedAd(std::move(sim), AdSlot::Cached) {}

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

SimulatedCachedNetwork::~SimulatedCachedNetwork() = default;

SimulatedCachedNetwork::Location& SimulatedCachedNetwork::at(std::string_view name) {
    auto it = locations_.find(name);
    if (it == locations_.end()) {
        auto made = std::make_shared<Location>(simulator_);
        if (auto sim = simulator_.lock()) {
            sim->track(made, true);
        }
        it = locations_.emplace(std::string(name), std::move(made)).first;
    }
    return *it->second;
}

void SimulatedCachedNetwork::cacheInterstitial(std::string_view location) {
    at(location).fetch();
}

bool SimulatedCachedNetwork::hasInterstitial(std::string_view location) const {
    const auto it = locations_.find(location);
    return it != locations_.end() && it->second->ready();
}

void SimulatedCachedNetwork::showInterstitial(std::string_view location) {
    const auto it = locations_.find(location);
    if (it != locations_.end()) {
        it->second->show();
    }
}

std::shared_ptr<SimulatedAd> SimulatedCachedNetwork::location(std::string_view name) {
    at(name);
    return locations_.find(name)->second;
}

} // namespace canopy

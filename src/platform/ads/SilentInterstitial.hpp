#pragma once
// An interstitial of a network that reports nothing back: the game learns that it loaded
// only by asking, and its close just lowers the overlay. The third and the cached networks
// keep one per zone or location. Depends on AdSimulator.

#include "platform/ads/AdSimulator.hpp"

#include <memory>
#include <string>

namespace canopy {

class SilentInterstitial final : public SimulatedAd {
public:
    SilentInterstitial(std::weak_ptr<AdSimulator> sim, AdSlot slot)
        : SimulatedAd(std::move(sim), slot) {}

    /// Asks for an ad unless one is ready.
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

} // namespace canopy

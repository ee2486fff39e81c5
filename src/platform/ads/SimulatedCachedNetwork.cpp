// Locations are kept for the whole run; the game uses one.

#include "platform/ads/SimulatedCachedNetwork.hpp"

#include "platform/ads/SilentInterstitial.hpp"

namespace canopy {

// Keeps one interstitial per location name: a cache request or a tool's lookup creates the entry
// on first use, while asking and showing only look it up, so an unknown name answers false or does
// nothing.
SimulatedCachedNetwork::~SimulatedCachedNetwork() = default;

SilentInterstitial& SimulatedCachedNetwork::at(std::string_view name) {
    auto it = locations_.find(name);
    if (it == locations_.end()) {
        // The owning string is built only on a miss; the map's transparent comparator lets find
        // take the view directly.
        it = locations_
                 .emplace(std::string(name),
                          makeTrackedAd<SilentInterstitial>(simulator_, true, AdSlot::Cached))
                 .first;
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
    // Inserts the entry if needed, so the find below cannot return end.
    at(name);
    return locations_.find(name)->second;
}

} // namespace canopy

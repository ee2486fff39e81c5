#pragma once
// The advertising settings of assets/config/ads.json: how each simulated network fills
// (fill rate, load delay, failure message) and the ids of the game's accounts with the
// networks. Depends on the asset library for reading the file.

#include "platform/ads/AdTypes.hpp"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

namespace canopy {

class AssetLibrary;

struct AdNetworkSettings {
    double fillRate = 1.0;  // Share of loads that succeed, 0..1.
    double loadDelay = 1.0; // Unscaled seconds from a request to its outcome.
    std::string failureMessage = "No fill";
};

/// The primary network's ids on one platform.
struct PrimaryAccountIds {
    std::string appId;
    std::string bannerId;
    std::string interstitialId;
    std::string rewardedId;
};

struct AdConfig {
    static constexpr std::string_view kPath = "config/ads.json";

    AdNetworkSettings primary, video, second, third, cached;
    PrimaryAccountIds primaryAndroid, primaryIos;
    std::string videoGameId;
    std::string secondPlacementId;

    const AdNetworkSettings& settings(AdNetworkId network) const;

    /// Reads an asset file; raises LoadError naming the file and the field when it is bad.
    static AdConfig load(AssetLibrary& assets, std::string_view path = kPath);
    static AdConfig fromJson(const nlohmann::json& document, const std::string& file);
};

} // namespace canopy

#pragma once
// Client interface of the cached interstitial network: interstitials are cached and shown by
// named location. The game always uses the predefined home-screen location. Standard
// library only.

#include <string_view>

namespace canopy {

class CachedAdNetwork {
public:
    /// The network's predefined location for the game's home screen.
    static constexpr std::string_view kHomeScreen = "Home Screen";

    virtual ~CachedAdNetwork() = default;

    /// Asks for an interstitial at `location`; ignored while one is loading or cached there.
    virtual void cacheInterstitial(std::string_view location) = 0;
    /// One is cached at `location` and has not been shown; answers at once.
    virtual bool hasInterstitial(std::string_view location) const = 0;
    /// Displays the interstitial cached at `location`; nothing happens when there is none.
    virtual void showInterstitial(std::string_view location) = 0;
};

} // namespace canopy

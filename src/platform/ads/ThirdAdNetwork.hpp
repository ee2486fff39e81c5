#pragma once
// Client interface of the third interstitial network: the SDK is started once, then an
// interstitial is preloaded for the default zone and shown when it has arrived. Standard
// library only.

namespace canopy {

class ThirdAdNetwork {
public:
    virtual ~ThirdAdNetwork() = default;

    virtual void startSdk() = 0;
    virtual bool isStarted() const = 0;
    /// Asks for an interstitial of the default zone; ignored before the SDK has started and
    /// while one is loading or ready.
    virtual void preloadInterstitial() = 0;
    /// One has arrived and has not been shown; answers at once.
    virtual bool hasPreloadedInterstitial() const = 0;
    /// Displays the preloaded interstitial; nothing happens when there is none.
    virtual void showInterstitial() = 0;
};

} // namespace canopy

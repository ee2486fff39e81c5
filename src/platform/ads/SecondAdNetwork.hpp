#pragma once
// Client interface of the second interstitial network: one ad object per placement id,
// registered with the scene object whose callbacks it serves, loaded, shown once and
// disposed. Depends on AdTypes and the scene's Ref handles.

#include "platform/ads/AdTypes.hpp"
#include "platform/core/Ref.hpp"

#include <functional>
#include <memory>
#include <string>

namespace canopy {

class SceneObject;

class SecondInterstitial {
public:
    virtual ~SecondInterstitial() = default;

    virtual const std::string& placementId() const = 0;
    /// Callbacks are delivered through this object: none arrive once it is gone.
    virtual void registerObject(Ref<SceneObject> owner) = 0;
    virtual void load() = 0;
    /// Loaded, not shown since and not disposed; answers at once.
    virtual bool isLoaded() const = 0;
    /// Displays the ad when loaded; returns whether it did.
    virtual bool show() = 0;
    /// Releases the ad; safe at any time and more than once. A disposed ad delivers nothing.
    virtual void dispose() = 0;
    virtual bool isDisposed() const = 0;

    // Set by the game; a callback left empty is skipped.
    std::function<void()> didLoad;
    std::function<void(const std::string&)> didFailWithError;
    std::function<void()> willLogImpression;
    std::function<void()> didClick;
    std::function<void()> didClose;
    std::function<void()> activityDestroyed;
};

class SecondAdNetwork {
public:
    virtual ~SecondAdNetwork() = default;

    virtual std::shared_ptr<SecondInterstitial>
    createInterstitial(const std::string& placementId) = 0;
};

} // namespace canopy

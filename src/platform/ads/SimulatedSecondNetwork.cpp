// A shown ad logs its impression at the next frame start. Its activity being destroyed
// takes the overlay down without the close callback, as when the player leaves the game. A
// pending load holds its ad, so an ad the game has replaced still ends it with a callback.

#include "platform/ads/SimulatedSecondNetwork.hpp"

#include "platform/ads/AdCallbacks.hpp"

#include "platform/scene/SceneObject.hpp"

namespace canopy {

namespace {

class Interstitial final : public SecondInterstitial, public BoundAd {
public:
    Interstitial(std::weak_ptr<AdSimulator> sim, std::string placementId)
        : BoundAd(std::move(sim), AdSlot::Second), placementId_(std::move(placementId)) {
        callbacks_
            .onLoad([this] { callKept(didLoad); },
                    [this](const std::string& message) { callKept(didFailWithError, message); })
            .on(AdEvent::Impression, [this] { callKept(willLogImpression); })
            .on(AdEvent::Clicked, [this] { callKept(didClick); })
            .on(
                AdEvent::Closed, [this] { callKept(didClose); }, AdCallbacks::kLowersOverlay)
            .on(
                AdEvent::Destroyed, [this] { callKept(activityDestroyed); },
                AdCallbacks::kLowersOverlay);
    }

    const std::string& placementId() const override { return placementId_; }
    void registerObject(Ref<SceneObject> owner) override {
        owner_ = owner;
        registered_ = true;
    }
    void load() override {
        if (!disposed_) {
            requestLoad();
        }
    }
    bool isLoaded() const override { return !disposed_ && ready(); }
    bool show() override {
        if (disposed_ || !showOverlay(AdFormat::Interstitial)) {
            return false;
        }
        post([this] { deliver(AdEvent::Impression); });
        return true;
    }
    void dispose() override {
        disposed_ = true;
        cancelLoad();
        lowerOverlay();
    }
    bool isDisposed() const override { return disposed_; }

    bool gone() const override { return disposed_ || (registered_ && !owner_); }
    bool heldWhileLoading() const override { return true; }

private:
    std::string placementId_;
    Ref<SceneObject> owner_;
    bool registered_ = false;
    bool disposed_ = false;
};

} // namespace

std::shared_ptr<SecondInterstitial>
SimulatedSecondNetwork::createInterstitial(const std::string& placementId) {
    return makeTrackedAd<Interstitial>(simulator_, false, placementId);
}

} // namespace canopy

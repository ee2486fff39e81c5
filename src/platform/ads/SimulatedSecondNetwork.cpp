// A shown ad logs its impression at the next frame start. Its activity being destroyed
// takes the overlay down without the close callback, as when the player leaves the game. A
// pending load holds its ad, so an ad the game has replaced still ends it with a callback.

#include "platform/ads/SimulatedSecondNetwork.hpp"

#include "platform/scene/SceneObject.hpp"

namespace canopy {

namespace {

class Interstitial final : public SecondInterstitial, public SimulatedAd {
public:
    Interstitial(std::weak_ptr<AdSimulator> sim, std::string placementId)
        : SimulatedAd(std::move(sim), AdSlot::Second), placementId_(std::move(placementId)) {}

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
        post([this] { call(willLogImpression); });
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
    void deliver(AdEvent event) override {
        switch (event) {
        case AdEvent::Impression:
            call(willLogImpression);
            break;
        case AdEvent::Clicked:
            call(didClick);
            break;
        case AdEvent::Closed:
            lowerOverlay();
            call(didClose);
            break;
        case AdEvent::Destroyed:
            lowerOverlay();
            call(activityDestroyed);
            break;
        default:
            break;
        }
    }

private:
    void loadCompleted(bool success, const std::string& message) override {
        if (success) {
            call(didLoad);
        } else if (!gone() && didFailWithError) {
            const auto callback = didFailWithError; // The handler may replace it.
            callback(message);
        }
    }
    void call(const std::function<void()>& member) const {
        if (!gone() && member) {
            const auto callback = member;
            callback();
        }
    }

    std::string placementId_;
    Ref<SceneObject> owner_;
    bool registered_ = false;
    bool disposed_ = false;
};

} // namespace

std::shared_ptr<SecondInterstitial>
SimulatedSecondNetwork::createInterstitial(const std::string& placementId) {
    auto ad = std::make_shared<Interstitial>(simulator_, placementId);
    if (auto sim = simulator_.lock()) {
        sim->track(ad, false);
    }
    return ad;
}

} // namespace canopy

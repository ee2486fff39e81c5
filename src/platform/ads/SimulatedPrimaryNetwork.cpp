// A shown interstitial or rewarded video reports that it is opening (and the video that it
// has started) at the next frame start, as the device does once the ad is on screen; the
// rest of its life (reward, leaving, close) comes from the player or a tool.

#include "platform/ads/SimulatedPrimaryNetwork.hpp"

#include "platform/ads/AdCallbacks.hpp"

namespace canopy {

namespace {

/// The five events of banners and interstitials, bound to their handler lists.
void bindEvents(AdCallbacks& callbacks, const PrimaryAdEvents& events, bool lowersOnClose) {
    // The lambdas hold a reference to the ad's own handler lists, so the lists must outlive the
    // callbacks. Both classes below list the interface that owns `events` ahead of BoundAd, which
    // makes it the later one to be destroyed.
    callbacks
        .onLoad([&events] { events.loaded(); },
                [&events](const std::string& message) { events.failedToLoad(message); })
        .on(AdEvent::Opened, [&events] { events.opening(); })
        .on(
            AdEvent::Closed, [&events] { events.closed(); }, lowersOnClose)
        .on(AdEvent::Left, [&events] { events.leavingApplication(); });
}

// What is drawn comes from the simulator's BannerState at index `record_`, not from this object;
// the methods here only write flags into that record.
class Banner final : public PrimaryBanner, public BoundAd {
public:
    Banner(std::weak_ptr<AdSimulator> sim, std::string unitId, BannerPosition position,
           std::size_t record)
        : BoundAd(std::move(sim), AdSlot::PrimaryBanner), unitId_(std::move(unitId)),
          position_(position), record_(record) {
        // A banner raises no overlay, so its close has none to lower.
        bindEvents(callbacks_, events, false);
    }

    const std::string& unitId() const override { return unitId_; }
    BannerPosition position() const override { return position_; }
    void load(const AdRequest&) override {
        if (!destroyed_) {
            requestLoad();
        }
    }
    void hide() override { setFlag(&BannerState::hidden, true); }
    void show() override { setFlag(&BannerState::hidden, false); }
    void destroy() override {
        // Must come before `destroyed_` is set, because setFlag ignores a destroyed banner. In the
        // other order the record would stay visible on screen.
        setFlag(&BannerState::destroyed, true);
        destroyed_ = true;
        cancelLoad();
    }
    bool gone() const override { return destroyed_; }

private:
    void loadCompleted(bool success, const std::string& message) override {
        // A failure leaves the flag alone, so a banner that had loaded once stays visible when a
        // later load fails. The flag is set before the base class gets the outcome, so code run
        // from there already finds the banner marked loaded.
        if (success) {
            setFlag(&BannerState::loaded, true);
        }
        BoundAd::loadCompleted(success, message);
    }
    // Writes one flag of the record, chosen by member pointer. It does nothing once the banner is
    // destroyed or the simulator is gone, so a late show() cannot change a destroyed banner's
    // record.
    void setFlag(bool BannerState::*flag, bool value) {
        if (auto sim = simulator(); sim && !destroyed_) {
            sim->banner(record_).*flag = value;
        }
    }

    std::string unitId_;
    BannerPosition position_;
    std::size_t record_;
    bool destroyed_ = false;
};

class Interstitial final : public PrimaryInterstitial, public BoundAd {
public:
    Interstitial(std::weak_ptr<AdSimulator> sim, std::string unitId)
        : BoundAd(std::move(sim), AdSlot::PrimaryInterstitial), unitId_(std::move(unitId)) {
        bindEvents(callbacks_, events, AdCallbacks::kLowersOverlay);
    }

    const std::string& unitId() const override { return unitId_; }
    void load(const AdRequest&) override {
        if (!destroyed_) {
            requestLoad();
        }
    }
    bool isLoaded() const override { return ready(); }
    void show() override {
        // False when nothing is loaded, and then no opening is reported. A successful show spends
        // the load, so isLoaded() turns false until another load fills.
        if (showOverlay(AdFormat::Interstitial)) {
            // Posted, not delivered here, so handlers never run inside the game's show() call. If
            // the ad is destroyed before the next frame start, the notice is dropped.
            post([this] { deliver(AdEvent::Opened); });
        }
    }
    void destroy() override {
        destroyed_ = true;
        cancelLoad();
        // Takes the overlay down without callbacks, so destroying an ad that is on screen does not
        // raise `closed`.
        lowerOverlay();
    }
    bool gone() const override { return destroyed_; }

private:
    std::string unitId_;
    bool destroyed_ = false;
};

// The one shared video object. It has no destroy and keeps the default gone(), so it can be loaded
// again after each show.
class Rewarded final : public RewardedVideo, public BoundAd {
public:
    explicit Rewarded(std::weak_ptr<AdSimulator> sim)
        : BoundAd(std::move(sim), AdSlot::PrimaryRewarded) {
        callbacks_
            .onLoad([this] { loaded(); },
                    [this](const std::string& message) { failedToLoad(message); })
            .on(AdEvent::Opened, [this] { opening(); })
            .on(AdEvent::Started, [this] { started(); })
            .on(AdEvent::Rewarded,
                [this] {
                    // The reward is the same for every unit id: type "reward", amount 1.
                    rewarded(AdReward{"reward", 1});
                })
            .on(
                AdEvent::Closed, [this] { closed(); }, AdCallbacks::kLowersOverlay)
            .on(AdEvent::Left, [this] { leavingApplication(); });
    }

    void load(const AdRequest&, const std::string& unitId) override {
        unitId_ = unitId;
        requestLoad();
    }
    bool isLoaded() const override { return ready(); }
    void show() override {
        if (showOverlay(AdFormat::RewardedVideo)) {
            // One notice carries both events, so `started` follows `opening` within the same frame
            // start.
            post([this] {
                deliver(AdEvent::Opened);
                deliver(AdEvent::Started);
            });
        }
    }

private:
    std::string unitId_;
};

} // namespace

// `rewarded_` is built from the member `simulator_`, so `simulator_` must be declared first in the
// class.
SimulatedPrimaryNetwork::SimulatedPrimaryNetwork(std::weak_ptr<AdSimulator> simulator)
    : simulator_(std::move(simulator)), rewarded_(makeTrackedAd<Rewarded>(simulator_, true)) {}

std::shared_ptr<PrimaryBanner> SimulatedPrimaryNetwork::createBanner(const std::string& unitId,
                                                                     BannerSize size,
                                                                     BannerPosition position) {
    auto sim = simulator_.lock();
    BannerState state;
    state.position = position;
    state.size = size;
    state.unitId = unitId;
    // The 0 is never used as an index: without a simulator here, setFlag cannot lock one later
    // either.
    const std::size_t record = sim ? sim->addBanner(state) : 0;
    // Kept alive by the simulator, so the banner still works on screen if the game drops its
    // pointer.
    return makeTrackedAd<Banner>(simulator_, true, unitId, position, record);
}

std::shared_ptr<PrimaryInterstitial>
SimulatedPrimaryNetwork::createInterstitial(const std::string& unitId) {
    // Tracked but not kept alive for the run: the game has to hold the pointer, though an open
    // overlay also holds the ad until it is closed.
    return makeTrackedAd<Interstitial>(simulator_, false, unitId);
}

} // namespace canopy

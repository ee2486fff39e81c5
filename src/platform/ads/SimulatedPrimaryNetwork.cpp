// A shown interstitial or rewarded video reports that it is opening (and the video that it
// has started) at the next frame start, as the device does once the ad is on screen; the
// rest of its life (reward, leaving, close) comes from the player or a tool.

#include "platform/ads/SimulatedPrimaryNetwork.hpp"

namespace canopy {

namespace {

// Covers the events a banner and an interstitial have in common; both classes end their deliver()
// here. An event outside these three, such as Rewarded, is dropped without a callback.
void deliverCommon(const PrimaryAdEvents& events, AdEvent event) {
    switch (event) {
    case AdEvent::Opened:
        events.opening();
        break;
    case AdEvent::Closed:
        events.closed();
        break;
    case AdEvent::Left:
        events.leavingApplication();
        break;
    default:
        break;
    }
}

void deliverLoad(const PrimaryAdEvents& events, bool success, const std::string& message) {
    if (success) {
        events.loaded();
    } else {
        events.failedToLoad(message);
    }
}

// A banner has two halves: this object, which the game holds, and a BannerState in the simulator,
// found by record_. Hide, show, a successful load and destroy are written through to that state,
// while callbacks go out through events.
class Banner final : public PrimaryBanner, public SimulatedAd {
public:
    Banner(std::weak_ptr<AdSimulator> sim, std::string unitId, BannerPosition position,
           std::size_t record)
        : SimulatedAd(std::move(sim), AdSlot::PrimaryBanner), unitId_(std::move(unitId)),
          position_(position), record_(record) {}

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
        // This must come before destroyed_ is set, since setFlag() writes nothing for a destroyed
        // banner and the record would never show the end. From then on hide, show and load do
        // nothing.
        setFlag(&BannerState::destroyed, true);
        destroyed_ = true;
        cancelLoad();
    }
    bool gone() const override { return destroyed_; }
    void deliver(AdEvent event) override { deliverCommon(events, event); }

private:
    void loadCompleted(bool success, const std::string& message) override {
        if (success) {
            // The record is updated ahead of the callback, so a handler that looks at it finds the
            // banner loaded.
            setFlag(&BannerState::loaded, true);
        }
        deliverLoad(events, success, message);
    }
    // The caller names the flag by member pointer, so one guard serves them all: with the
    // simulator gone or the banner destroyed, the write is skipped.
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

class Interstitial final : public PrimaryInterstitial, public SimulatedAd {
public:
    Interstitial(std::weak_ptr<AdSimulator> sim, std::string unitId)
        : SimulatedAd(std::move(sim), AdSlot::PrimaryInterstitial), unitId_(std::move(unitId)) {}

    const std::string& unitId() const override { return unitId_; }
    void load(const AdRequest&) override {
        if (!destroyed_) {
            requestLoad();
        }
    }
    bool isLoaded() const override { return ready(); }
    void show() override {
        // The opening event is posted only if the overlay went up; otherwise nothing is posted
        // here.
        if (showOverlay(AdFormat::Interstitial)) {
            post([this] { events.opening(); });
        }
    }
    void destroy() override {
        destroyed_ = true;
        cancelLoad();
        lowerOverlay();
    }
    bool gone() const override { return destroyed_; }
    void deliver(AdEvent event) override {
        if (event == AdEvent::Closed) {
            // Lowered first, so that the closed handler runs with the overlay already down.
            lowerOverlay();
        }
        deliverCommon(events, event);
    }

private:
    void loadCompleted(bool success, const std::string& message) override {
        deliverLoad(events, success, message);
    }

    std::string unitId_;
    bool destroyed_ = false;
};

// The network makes one of these and hands out the same object each time, so the unit id comes
// with each load instead of the constructor, and there is no destroyed state. The callbacks are
// members of the interface itself, which is why deliverCommon() and deliverLoad() do not serve
// here.
class Rewarded final : public RewardedVideo, public SimulatedAd {
public:
    explicit Rewarded(std::weak_ptr<AdSimulator> sim)
        : SimulatedAd(std::move(sim), AdSlot::PrimaryRewarded) {}

    void load(const AdRequest&, const std::string& unitId) override {
        unitId_ = unitId;
        requestLoad();
    }
    bool isLoaded() const override { return ready(); }
    void show() override {
        if (showOverlay(AdFormat::RewardedVideo)) {
            post([this] {
                opening();
                started();
            });
        }
    }
    void deliver(AdEvent event) override {
        switch (event) {
        case AdEvent::Opened:
            opening();
            break;
        case AdEvent::Started:
            started();
            break;
        case AdEvent::Rewarded:
            // The reward is the same whichever unit id was loaded. It has its own event: closing
            // the video grants nothing.
            rewarded(AdReward{"reward", 1});
            break;
        case AdEvent::Closed:
            lowerOverlay();
            closed();
            break;
        case AdEvent::Left:
            leavingApplication();
            break;
        default:
            break;
        }
    }

private:
    void loadCompleted(bool success, const std::string& message) override {
        if (success) {
            loaded();
        } else {
            failedToLoad(message);
        }
    }

    std::string unitId_;
};

} // namespace

SimulatedPrimaryNetwork::SimulatedPrimaryNetwork(std::weak_ptr<AdSimulator> simulator)
    : simulator_(std::move(simulator)) {
    // Held under its concrete type at first, because it is tracked as a simulated ad but stored as
    // a RewardedVideo.
    auto rewarded = std::make_shared<Rewarded>(simulator_);
    if (auto sim = simulator_.lock()) {
        sim->track(rewarded, true);
    }
    rewarded_ = std::move(rewarded);
}

std::shared_ptr<PrimaryBanner> SimulatedPrimaryNetwork::createBanner(const std::string& unitId,
                                                                     BannerSize size,
                                                                     BannerPosition position) {
    auto sim = simulator_.lock();
    BannerState state;
    state.position = position;
    state.size = size;
    state.unitId = unitId;
    // The record is made first because the banner needs its index. Without a simulator the 0 is a
    // filler that is not used: setFlag() locks the same weak pointer, and an expired one stays
    // expired.
    const std::size_t record = sim ? sim->addBanner(state) : 0;
    auto banner = std::make_shared<Banner>(simulator_, unitId, position, record);
    if (sim) {
        sim->track(banner, true);
    }
    return banner;
}

std::shared_ptr<PrimaryInterstitial>
SimulatedPrimaryNetwork::createInterstitial(const std::string& unitId) {
    auto ad = std::make_shared<Interstitial>(simulator_, unitId);
    if (auto sim = simulator_.lock()) {
        sim->track(ad, false);
    }
    return ad;
}

} // namespace canopy

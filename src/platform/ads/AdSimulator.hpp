#pragma once
// The local stand-in for the advertising networks' servers. It decides with the runtime's
// seeded numbers whether a load fills, schedules its outcome in unscaled time and delivers
// every callback at the start of a later frame, never inside the call that asked. It also
// keeps what is on screen: the banners made and the open ad overlays. In scenario mode loads
// stay pending until a tool completes them or turns fill on. Depends on the runtime (time,
// random numbers) and AdConfig.

#include "platform/ads/AdConfig.hpp"
#include "platform/ads/AdTypes.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace canopy {

class AdSimulator;
class Runtime;

/// One loadable thing of a simulated network: an ad object the game made, the video
/// network's next video, the third network's preloaded interstitial, a cached location.
class SimulatedAd : public std::enable_shared_from_this<SimulatedAd> {
public:
    SimulatedAd(std::weak_ptr<AdSimulator> simulator, AdSlot slot)
        : simulator_(std::move(simulator)), slot_(slot) {}
    virtual ~SimulatedAd() = default;
    SimulatedAd(const SimulatedAd&) = delete;
    SimulatedAd& operator=(const SimulatedAd&) = delete;

    AdSlot slot() const { return slot_; }
    bool loadPending() const { return pending_; }
    bool ready() const { return ready_; }

    /// Ends the load now (pending or not): success makes the ad ready, failure leaves it not
    /// ready; then the ad's load callbacks run.
    void completeLoad(bool success, const std::string& message);
    /// Delivers one of its callbacks; the caller has checked that its slot has that event.
    virtual void deliver(AdEvent event) = 0;
    /// Disposed or destroyed: it takes no more requests and delivers nothing.
    virtual bool gone() const { return false; }
    /// Whether the network holds the ad while its load is pending, so that an ad the game
    /// has let go of still ends its load with a callback (the second network's SDK does).
    virtual bool heldWhileLoading() const { return false; }

protected:
    /// Starts a load, its outcome due `wait` unscaled seconds later than the network's delay;
    /// a second request while one is pending changes nothing.
    void requestLoad(double wait = 0);
    /// When ready: spends the load, raises an overlay, counts the show and returns true.
    bool showOverlay(AdFormat format);
    /// Takes this ad's overlay down without callbacks; false when it had none open.
    bool lowerOverlay();
    bool overlayOpen() const;
    /// Drops a pending load and any ready ad, as a disposed ad does.
    void cancelLoad() {
        pending_ = false;
        ready_ = false;
    }
    /// Runs `notice` at the next frame start, unless the ad is gone by then.
    void post(std::function<void()> notice);
    std::shared_ptr<AdSimulator> simulator() const { return simulator_.lock(); }
    bool scenarioMode() const;

    virtual void loadCompleted(bool success, const std::string& message) = 0;

private:
    friend class AdSimulator;

    std::weak_ptr<AdSimulator> simulator_;
    AdSlot slot_;
    bool pending_ = false;
    bool ready_ = false;
    std::uint64_t requestSequence_ = 0;
    std::uint64_t requestedAtFrame_ = 0;
    double dueAt_ = 0;
    bool willFill_ = false;
};

class AdSimulator : public std::enable_shared_from_this<AdSimulator> {
public:
    AdSimulator(Runtime& runtime, AdConfig config, bool scenarioMode);

    const AdConfig& config() const { return config_; }
    bool scenarioMode() const { return scenarioMode_; }

    /// Delivers every load outcome and notice that is due, in the order they were asked for.
    void beginFrame();

    // Used by the simulated clients.
    /// Follows the ad for tools; `keepAlive` holds it even when the game lets go (banners
    /// stay on screen until destroyed, as on the device).
    void track(const std::shared_ptr<SimulatedAd>& ad, bool keepAlive);
    std::size_t addBanner(BannerState banner);
    BannerState& banner(std::size_t index) { return banners_.at(index); }

    // What is on screen.
    const std::vector<BannerState>& banners() const { return banners_; }
    std::vector<BannerState> drawnBanners() const;
    std::vector<AdOverlay> openOverlays() const;
    /// Closes the newest overlay with its close callbacks; false when none is open.
    bool closeTopOverlay();
    int shownCount(AdSlot slot) const;
    /// Loads asked for of the slot (requests made while one is pending do not count).
    int loadRequests(AdSlot slot) const;
    /// Ads of the slot that still exist and are not disposed or destroyed.
    int liveCount(AdSlot slot) const;

    // Tools.
    /// The newest ad of the slot that the game still holds (or that is kept alive).
    std::shared_ptr<SimulatedAd> newest(AdSlot slot, bool pendingOnly) const;
    std::vector<std::shared_ptr<SimulatedAd>> pending(AdSlot slot) const;
    /// The ad behind the newest open overlay of that slot.
    std::shared_ptr<SimulatedAd> showing(AdSlot slot) const;
    void setFill(AdSlot slot, bool on);

private:
    friend class SimulatedAd;

    struct Notice {
        std::uint64_t sequence;
        std::uint64_t postedAtFrame;
        std::weak_ptr<SimulatedAd> ad;
        std::function<void()> run;
    };
    struct OverlayEntry {
        AdOverlay overlay;
        std::shared_ptr<SimulatedAd> ad; // On screen, so alive until closed.
    };
    struct Fill {
        bool on = false;
        std::uint64_t since = 0;
    };

    void scheduleLoad(SimulatedAd& ad, double wait);
    bool loadIsDue(const SimulatedAd& ad, double now) const;
    void raiseOverlay(SimulatedAd& ad, AdFormat format);
    bool lowerOverlay(const SimulatedAd& ad);
    bool hasOverlay(const SimulatedAd& ad) const;
    void post(SimulatedAd& ad, std::function<void()> notice);

    Runtime& runtime_;
    AdConfig config_;
    bool scenarioMode_;
    std::uint64_t frameStarts_ = 0;
    std::uint64_t sequence_ = 0;
    std::uint64_t nextOverlayId_ = 1;
    std::vector<std::weak_ptr<SimulatedAd>> ads_; // In creation order.
    std::vector<std::shared_ptr<SimulatedAd>> keptAlive_;
    std::vector<std::shared_ptr<SimulatedAd>> loading_; // Held until their loads end.
    std::vector<Notice> notices_;
    std::vector<OverlayEntry> overlays_; // In show order; the last is on top.
    std::vector<BannerState> banners_;
    std::map<AdSlot, int> shown_;
    std::map<AdSlot, int> requested_;
    std::map<AdSlot, Fill> fill_;
};

/// Makes an ad of a network and hands it to the simulator to track (and, with `keepAlive`, to
/// hold for the whole run).
template <class Ad, class... Args>
std::shared_ptr<Ad> makeTrackedAd(const std::weak_ptr<AdSimulator>& simulator, bool keepAlive,
                                  Args&&... args) {
    auto ad = std::make_shared<Ad>(simulator, std::forward<Args>(args)...);
    if (auto sim = simulator.lock()) {
        sim->track(ad, keepAlive);
    }
    return ad;
}

} // namespace canopy

// Outcomes are decided when a load is asked for (one draw of the runtime's generator per
// request, in normal mode only), so a seeded run repeats exactly however frames are timed.
// A request or notice made during a frame start waits for the next one: nothing a handler
// asks for is answered inside the same delivery pass.

#include "platform/ads/AdSimulator.hpp"

#include "platform/scene/Runtime.hpp"

#include <algorithm>

namespace canopy {

// ---------------------------------------------------------------------------------------
// SimulatedAd

void SimulatedAd::completeLoad(bool success, const std::string& message) {
    // Both flags are updated before the outcome is reported, so a handler can already show the ad
    // or request another load from inside its callback. A failed load also clears an earlier ready
    // state.
    pending_ = false;
    ready_ = success;
    loadCompleted(success, message);
}

void SimulatedAd::requestLoad(double wait) {
    // A repeated request changes nothing: it is not counted, draws no new outcome and leaves the
    // first due time in place.
    if (pending_) {
        return;
    }
    if (auto sim = simulator()) {
        sim->scheduleLoad(*this, wait);
    }
}

// Returns false when the simulator has been destroyed, no load is ready or the ad is gone.
bool SimulatedAd::showOverlay(AdFormat format) {
    auto sim = simulator();
    if (!sim || !ready_ || gone()) {
        return false;
    }
    // Using up the ready state means one successful load pays for one show; the next needs a new
    // load.
    ready_ = false;
    sim->raiseOverlay(*this, format);
    return true;
}

bool SimulatedAd::lowerOverlay() {
    auto sim = simulator();
    return sim && sim->lowerOverlay(*this);
}

bool SimulatedAd::overlayOpen() const {
    auto sim = simulator();
    return sim && sim->hasOverlay(*this);
}

void SimulatedAd::post(std::function<void()> notice) {
    if (auto sim = simulator()) {
        sim->post(*this, std::move(notice));
    }
}

bool SimulatedAd::scenarioMode() const {
    auto sim = simulator();
    return sim && sim->scenarioMode();
}

// ---------------------------------------------------------------------------------------
// AdSimulator

AdSimulator::AdSimulator(Runtime& runtime, AdConfig config, bool scenarioMode)
    : runtime_(runtime), config_(std::move(config)), scenarioMode_(scenarioMode) {}

// ads_ holds weak pointers in the order the ads were tracked, so listing an ad does not prolong
// its life. With keepAlive the simulator owns a share too.
void AdSimulator::track(const std::shared_ptr<SimulatedAd>& ad, bool keepAlive) {
    ads_.push_back(ad);
    if (keepAlive) {
        keptAlive_.push_back(ad);
    }
}

// Counts the banner as shown when it is made, visible or not, and returns its index in banners_, 0
// for the first.
std::size_t AdSimulator::addBanner(BannerState banner) {
    banners_.push_back(std::move(banner));
    ++shown_[AdSlot::PrimaryBanner];
    return banners_.size() - 1;
}

void AdSimulator::scheduleLoad(SimulatedAd& ad, double wait) {
    ++requested_[ad.slot()];
    ad.pending_ = true;
    // Loads and notices draw from the same counter, which lets beginFrame merge them into the
    // order in which they were asked for.
    ad.requestSequence_ = ++sequence_;
    ad.requestedAtFrame_ = frameStarts_;
    if (!scenarioMode_) {
        const AdNetworkSettings& s = config_.settings(networkOf(ad.slot()));
        // Requested at unscaled second 10 with a delay of 1 and a wait of 2, the load is due at
        // 13.
        ad.dueAt_ = runtime_.time().unscaledTime() + s.loadDelay + wait;
        // With a fill rate of 0.4, a draw of 0.39 fills and a draw of 0.4 does not.
        ad.willFill_ = runtime_.random().value() < s.fillRate;
    }
    // Such an ad is held strongly until its load ends, so it can still report after the game lets
    // go of it. The search keeps a renewed request from adding it twice.
    if (ad.heldWhileLoading() &&
        std::find(loading_.begin(), loading_.end(), ad.shared_from_this()) == loading_.end()) {
        loading_.push_back(ad.shared_from_this());
    }
}

bool AdSimulator::loadIsDue(const SimulatedAd& ad, double now) const {
    // A request made after frame start 5 carries 5 and is refused until the count reaches 6, even
    // with no delay at all.
    if (!ad.pending_ || ad.gone() || ad.requestedAtFrame_ >= frameStarts_) {
        return false;
    }
    if (scenarioMode_) {
        const auto it = fill_.find(ad.slot());
        // In scenario mode time plays no part: the load waits until fill has been switched on for
        // its slot before the current frame start.
        return it != fill_.end() && it->second.on && it->second.since < frameStarts_;
    }
    // The tolerance accepts a clock that falls a hair short of the due time, so rounding does not
    // cost an extra frame.
    return now + Time::kDueTolerance >= ad.dueAt_;
}

void AdSimulator::post(SimulatedAd& ad, std::function<void()> notice) {
    // The weak pointer lets the ad die before its notice runs; beginFrame then discards the
    // notice.
    notices_.push_back({++sequence_, frameStarts_, ad.weak_from_this(), std::move(notice)});
}

void AdSimulator::beginFrame() {
    ++frameStarts_;
    std::erase_if(ads_, [](const auto& weak) { return weak.expired(); });

    struct Due {
        std::uint64_t sequence;
        std::shared_ptr<SimulatedAd> ad;
        std::function<void()> notice; // Empty for a load outcome.
    };
    // Everything due is collected before the first callback runs, because callbacks may add ads or
    // notices and so invalidate an iteration over those lists. The shared pointers keep each ad
    // alive until the pass is over.
    std::vector<Due> due;
    const double now = runtime_.time().unscaledTime();
    for (const auto& weak : ads_) {
        if (auto ad = weak.lock(); ad && loadIsDue(*ad, now)) {
            due.push_back({ad->requestSequence_, ad, {}});
        }
    }
    for (auto it = notices_.begin(); it != notices_.end();) {
        // Notices posted since the latest frame start run in this pass; those posted by its own
        // callbacks carry the new count and stay for the next.
        if (it->postedAtFrame < frameStarts_) {
            if (auto ad = it->ad.lock()) {
                due.push_back({it->sequence, std::move(ad), std::move(it->run)});
            }
            it = notices_.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(due.begin(), due.end(),
              [](const Due& a, const Due& b) { return a.sequence < b.sequence; });

    for (Due& d : due) {
        SimulatedAd& ad = *d.ad;
        // An earlier callback in this pass may have disposed of the ad, so this is tested again
        // just before delivery.
        if (ad.gone()) {
            continue;
        }
        if (d.notice) {
            d.notice();
        } else if (ad.pending_ && ad.requestSequence_ == d.sequence) {
            // An earlier callback of this pass may have completed or renewed the request.
            const bool success = scenarioMode_ || ad.willFill_;
            // A scenario load gets here only with fill on, so it succeeds with an empty message;
            // the configured failure text belongs to normal mode.
            ad.completeLoad(success, success
                                         ? std::string()
                                         : config_.settings(networkOf(ad.slot())).failureMessage);
        }
    }
    // Loads ended here, by a tool or by disposal let their ads go.
    std::erase_if(loading_, [](const auto& ad) { return !ad->pending_ || ad->gone(); });
}

void AdSimulator::raiseOverlay(SimulatedAd& ad, AdFormat format) {
    AdOverlay o;
    o.network = networkOf(ad.slot());
    o.format = format;
    o.slot = ad.slot();
    o.id = nextOverlayId_++;
    // The entry shares ownership, so an ad on screen outlives the game's last reference to it. The
    // ad must already be held by a shared_ptr, or shared_from_this throws.
    overlays_.push_back({o, ad.shared_from_this()});
    ++shown_[ad.slot()];
}

bool AdSimulator::lowerOverlay(const SimulatedAd& ad) {
    for (auto it = overlays_.rbegin(); it != overlays_.rend(); ++it) {
        if (it->ad.get() == &ad) {
            // A reverse iterator's base() points one element further on. With A, B, C open and B
            // found, it.base() is C, while std::next(it).base() is B itself, the one to erase.
            overlays_.erase(std::next(it).base());
            return true;
        }
    }
    return false;
}

bool AdSimulator::hasOverlay(const SimulatedAd& ad) const {
    return std::any_of(overlays_.begin(), overlays_.end(),
                       [&](const OverlayEntry& e) { return e.ad.get() == &ad; });
}

// The positions are listed in a fixed order and each is searched from the newest banner back, so a
// hidden newer banner lets an older visible one at the same position through.
std::vector<BannerState> AdSimulator::drawnBanners() const {
    std::vector<BannerState> drawn;
    for (BannerPosition p :
         {BannerPosition::TopCenter, BannerPosition::TopLeft, BannerPosition::TopRight,
          BannerPosition::BottomCenter, BannerPosition::BottomLeft, BannerPosition::BottomRight}) {
        const auto newest =
            std::find_if(banners_.rbegin(), banners_.rend(),
                         [p](const BannerState& b) { return b.position == p && b.visible(); });
        if (newest != banners_.rend()) {
            drawn.push_back(*newest);
        }
    }
    return drawn;
}

std::vector<AdOverlay> AdSimulator::openOverlays() const {
    std::vector<AdOverlay> open;
    for (const OverlayEntry& e : overlays_) {
        open.push_back(e.overlay);
    }
    return open;
}

bool AdSimulator::closeTopOverlay() {
    if (overlays_.empty()) {
        return false;
    }
    // This copy keeps the ad alive when lowering its overlay releases what may be the last
    // reference, since both calls below still use it.
    const std::shared_ptr<SimulatedAd> ad = overlays_.back().ad;
    ad->deliver(AdEvent::Closed); // Takes the overlay down, then runs the close callbacks.
    lowerOverlay(*ad);            // For an ad that has gone meanwhile.
    return true;
}

int AdSimulator::shownCount(AdSlot slot) const {
    const auto it = shown_.find(slot);
    return it == shown_.end() ? 0 : it->second;
}

int AdSimulator::loadRequests(AdSlot slot) const {
    const auto it = requested_.find(slot);
    return it == requested_.end() ? 0 : it->second;
}

int AdSimulator::liveCount(AdSlot slot) const {
    int live = 0;
    for (const auto& weak : ads_) {
        const auto ad = weak.lock();
        live += ad && ad->slot() == slot && !ad->gone() ? 1 : 0;
    }
    return live;
}

// Disposed ads can be returned as long as someone holds them, so callers check gone() themselves;
// pending filters them out.
std::shared_ptr<SimulatedAd> AdSimulator::newest(AdSlot slot, bool pendingOnly) const {
    for (auto it = ads_.rbegin(); it != ads_.rend(); ++it) {
        auto ad = it->lock();
        if (ad && ad->slot() == slot && (!pendingOnly || ad->loadPending())) {
            return ad;
        }
    }
    return nullptr;
}

std::vector<std::shared_ptr<SimulatedAd>> AdSimulator::pending(AdSlot slot) const {
    std::vector<std::shared_ptr<SimulatedAd>> found;
    for (const auto& weak : ads_) {
        auto ad = weak.lock();
        if (ad && ad->slot() == slot && ad->loadPending() && !ad->gone()) {
            found.push_back(std::move(ad));
        }
    }
    return found;
}

std::shared_ptr<SimulatedAd> AdSimulator::showing(AdSlot slot) const {
    // Searched from the top, so with two overlays of one slot open the later one receives the
    // event.
    for (auto it = overlays_.rbegin(); it != overlays_.rend(); ++it) {
        if (it->overlay.slot == slot) {
            return it->ad;
        }
    }
    return nullptr;
}

void AdSimulator::setFill(AdSlot slot, bool on) {
    // Stamped with the current frame count, so switching on after frame start 8 takes effect at 9.
    // Switching on again renews the stamp.
    fill_[slot] = {on, frameStarts_};
}

} // namespace canopy

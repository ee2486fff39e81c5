/*
 * Builds one AdSimulator and shares it among five network clients, so their loads, overlays and
 * counts live in one place. Queries about the screen and the counts are answered from the
 * simulator, and beginFrame drives its timed deliveries. completeLoad and deliver bypass that
 * timing: they pick an ad of the slot and run its callbacks inside the call, or return a text when
 * there is no ad to act on.
 */
#include "platform/ads/AdNetworks.hpp"

#include "platform/ads/AdSimulator.hpp"
#include "platform/ads/SimulatedCachedNetwork.hpp"
#include "platform/ads/SimulatedPrimaryNetwork.hpp"
#include "platform/ads/SimulatedSecondNetwork.hpp"
#include "platform/ads/SimulatedThirdNetwork.hpp"
#include "platform/ads/SimulatedVideoNetwork.hpp"
#include "platform/scene/Runtime.hpp"

#include <algorithm>

namespace canopy {

AdNetworks::AdNetworks(Runtime& runtime, Mode mode)
    : AdNetworks(runtime, AdConfig::load(runtime.assets()), mode) {}

// simulator_ is declared before the clients, so it exists when their constructors receive it;
// moving it below them in the class would hand them an empty pointer.
AdNetworks::AdNetworks(Runtime& runtime, AdConfig config, Mode mode)
    : mode_(mode),
      simulator_(std::make_shared<AdSimulator>(runtime, std::move(config), mode == Mode::Scenario)),
      primary_(std::make_unique<SimulatedPrimaryNetwork>(simulator_)),
      video_(std::make_unique<SimulatedVideoNetwork>(simulator_)),
      second_(std::make_unique<SimulatedSecondNetwork>(simulator_)),
      third_(std::make_unique<SimulatedThirdNetwork>(simulator_)),
      cached_(std::make_unique<SimulatedCachedNetwork>(simulator_)) {}

// Defined here because the header only forward-declares the simulated networks, and unique_ptr
// needs their full types to delete them.
AdNetworks::~AdNetworks() = default;

PrimaryAdNetwork& AdNetworks::primary() {
    return *primary_;
}
VideoAdNetwork& AdNetworks::video() {
    return *video_;
}
SecondAdNetwork& AdNetworks::second() {
    return *second_;
}
ThirdAdNetwork& AdNetworks::third() {
    return *third_;
}
CachedAdNetwork& AdNetworks::cached() {
    return *cached_;
}

const AdConfig& AdNetworks::config() const {
    return simulator_->config();
}

void AdNetworks::beginFrame() {
    simulator_->beginFrame();
}

const std::vector<BannerState>& AdNetworks::banners() const {
    return simulator_->banners();
}

std::vector<BannerState> AdNetworks::drawnBanners() const {
    return simulator_->drawnBanners();
}

std::vector<AdOverlay> AdNetworks::openOverlays() const {
    return simulator_->openOverlays();
}

std::optional<AdOverlay> AdNetworks::topOverlay() const {
    auto open = simulator_->openOverlays();
    if (open.empty()) {
        return std::nullopt;
    }
    return open.back();
}

bool AdNetworks::closeOverlay() {
    return simulator_->closeTopOverlay();
}

// On a 1920 by 1080 safe area at the origin the side is 1080 / 14, about 77, and the left edge is
// at 1920 - 77 - 16 = 1827. Below a height of 560 the minimum of 40 takes over.
Rect AdNetworks::closeControlRect(const Rect& safeArea) {
    // Big enough for a thumb on a small screen, clear of the corner's rounding.
    const float side = std::max(40.0f, safeArea.height / 14.0f);
    return {safeArea.x + safeArea.width - side - 16, safeArea.y + 16, side, side};
}

bool AdNetworks::pressOverlay(Vector2 point, const Rect& safeArea) {
    if (!topOverlay()) {
        return false;
    }
    // An advertisement covers the game: only its close control answers.
    if (closeControlRect(safeArea).contains(point)) {
        closeOverlay();
    }
    // A press beside the close control is consumed as well, so it does not reach the game
    // underneath.
    return true;
}

int AdNetworks::shownCount(AdSlot slot) const {
    return simulator_->shownCount(slot);
}

int AdNetworks::loadRequests(AdSlot slot) const {
    return simulator_->loadRequests(slot);
}

int AdNetworks::liveCount(AdSlot slot) const {
    return simulator_->liveCount(slot);
}

std::string AdNetworks::completeLoad(AdSlot slot, bool success, const std::string& message) {
    const std::string name(adNameOf(kAdSlotNames, slot));
    std::vector<std::shared_ptr<SimulatedAd>> ads;
    switch (slot) {
    case AdSlot::Video:
        ads.push_back(video_->nextVideo());
        break;
    case AdSlot::Third:
        ads.push_back(third_->preloaded());
        break;
    case AdSlot::Cached:
        // Every pending location is completed by one call; with none pending, the home screen
        // location gets the outcome.
        ads = simulator_->pending(slot);
        if (ads.empty()) {
            ads.push_back(cached_->location(CachedAdNetwork::kHomeScreen));
        }
        break;
    default:
        // newest does not filter out disposed ads, so gone() is checked here.
        if (auto ad = simulator_->newest(slot, true); ad && !ad->gone()) {
            ads.push_back(std::move(ad));
        } else {
            return "no " + name + " load is pending";
        }
        break;
    }
    // The vector holds shared pointers, so an ad stays alive through its callbacks even if one of
    // them drops the game's last reference.
    for (const auto& ad : ads) {
        ad->completeLoad(success, message);
    }
    return {};
}

void AdNetworks::setFill(AdSlot slot, bool on) {
    simulator_->setFill(slot, on);
}

// deliver asks this before it looks for an ad, so requesting Rewarded from a banner, for example,
// returns a text even when a banner exists.
bool AdNetworks::hasEvent(AdSlot slot, AdEvent event) {
    using enum AdEvent;
    auto among = [event](std::initializer_list<AdEvent> events) {
        return std::find(events.begin(), events.end(), event) != events.end();
    };
    switch (slot) {
    case AdSlot::PrimaryBanner:
    case AdSlot::PrimaryInterstitial:
        return among({Opened, Closed, Left});
    case AdSlot::PrimaryRewarded:
        return among({Opened, Started, Rewarded, Closed, Left});
    case AdSlot::Video:
        return among({Finished, Skipped, Failed, Closed});
    case AdSlot::Second:
        return among({Impression, Clicked, Closed, Destroyed});
    case AdSlot::Third:
    case AdSlot::Cached:
        return among({Closed});
    }
    return false;
}

std::string AdNetworks::deliver(AdSlot slot, AdEvent event) {
    const std::string name(adNameOf(kAdSlotNames, slot));
    if (!hasEvent(slot, event)) {
        return name + " has no " + std::string(adNameOf(kAdEventNames, event)) + " callback";
    }
    std::shared_ptr<SimulatedAd> ad = simulator_->showing(slot);
    // For these three slots an event needs an open overlay. The others fall back to their newest
    // ad, so a banner, which is not shown as an overlay, can still receive Opened or Left.
    const bool needsShow = slot == AdSlot::Video || slot == AdSlot::Third || slot == AdSlot::Cached;
    if (!ad && !needsShow) {
        ad = simulator_->newest(slot, false);
    }
    if (!ad) {
        return needsShow ? "no " + name + " ad is showing" : "no " + name + " ad has been made";
    }
    if (!ad->gone()) { // A disposed or destroyed ad delivers nothing, quietly.
        ad->deliver(event);
    }
    return {};
}

} // namespace canopy

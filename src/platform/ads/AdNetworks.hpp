#pragma once
// The advertising service: owns the five network clients (simulated locally, configured by
// assets/config/ads.json) and delivers their callbacks on the main thread at the start of
// each frame. Components reach a network through runtime().service<AdNetworks>().primary()
// and its kin. The screen's ad state (banners, full-screen overlays and the overlay's close
// control) is readable here for the interface to draw, and the pointer path offers a press
// to the overlay here first; tools complete loads and deliver events through it. Depends on the
// runtime, the client interfaces and AdSimulator.

#include "platform/ads/AdConfig.hpp"
#include "platform/ads/AdTypes.hpp"
#include "platform/ads/CachedAdNetwork.hpp"
#include "platform/ads/PrimaryAdNetwork.hpp"
#include "platform/ads/SecondAdNetwork.hpp"
#include "platform/ads/ThirdAdNetwork.hpp"
#include "platform/ads/VideoAdNetwork.hpp"
#include "platform/math/Vector2.hpp"
#include "platform/scene/Service.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace canopy {

class AdSimulator;
class Runtime;
class SimulatedCachedNetwork;
class SimulatedPrimaryNetwork;
class SimulatedSecondNetwork;
class SimulatedThirdNetwork;
class SimulatedVideoNetwork;

class AdNetworks final : public Service {
public:
    enum class Mode {
        Normal,   // Loads fill as the configuration says, after its delays.
        Scenario, // Loads stay pending until a tool completes them or turns fill on.
    };

    /// Reads the configuration from the runtime's asset folder (LoadError when it is bad).
    explicit AdNetworks(Runtime& runtime, Mode mode = Mode::Normal);
    AdNetworks(Runtime& runtime, AdConfig config, Mode mode);
    ~AdNetworks() override;

    PrimaryAdNetwork& primary();
    VideoAdNetwork& video();
    SecondAdNetwork& second();
    ThirdAdNetwork& third();
    CachedAdNetwork& cached();
    /// The settings and the ids of the game's accounts.
    const AdConfig& config() const;
    Mode mode() const { return mode_; }

    void beginFrame() override;

    // What is on screen.
    const std::vector<BannerState>& banners() const;
    /// The newest visible banner at each position, in the order of BannerPosition.
    std::vector<BannerState> drawnBanners() const;
    /// Open full-screen ads in show order; the last is on top.
    std::vector<AdOverlay> openOverlays() const;
    std::optional<AdOverlay> topOverlay() const;
    /// The player closes the top overlay: its close callbacks run at once. False when none.
    bool closeOverlay();
    /// Where the top overlay's close control sits (pixels from the screen's top left): a
    /// square in the top right corner of the screen's safe area (the screen less a notch's
    /// and rounded corners' margins), the same in the window and headless.
    static Rect closeControlRect(const Rect& safeArea);
    /// A press at `point` on the pointer path while an overlay is up: the overlay takes it,
    /// and closes when the press is on its close control. False (nothing taken) when no
    /// overlay is up, so the press goes on to the game's own controls.
    bool pressOverlay(Vector2 point, const Rect& safeArea);
    /// Shows that displayed an ad of the slot (for banners: banners made).
    int shownCount(AdSlot slot) const;
    /// Loads asked for of the slot since the start (a request while one is pending is none).
    int loadRequests(AdSlot slot) const;
    /// Ad objects of the slot that still exist and are not disposed.
    int liveCount(AdSlot slot) const;

    // Tools. Each acts at once and runs the callbacks inside the call; a returned text says
    // why nothing could be done (empty when it was done).
    /// The pending load of the slot ends. For banners, interstitials, the rewarded video and
    /// the second network, the newest ad with a pending load; for video, third and cached
    /// (which have no load callbacks) success makes an ad available even without a request.
    std::string completeLoad(AdSlot slot, bool success, const std::string& message);
    /// From the next frame start on, pending and later loads of the slot succeed by
    /// themselves (scenario mode; normal mode follows the configuration).
    void setFill(AdSlot slot, bool on);
    /// Delivers a callback of the slot's shown ad, or of its current one.
    std::string deliver(AdSlot slot, AdEvent event);
    /// Whether ads of that slot have that callback.
    static bool hasEvent(AdSlot slot, AdEvent event);

private:
    Mode mode_;
    std::shared_ptr<AdSimulator> simulator_;
    std::unique_ptr<SimulatedPrimaryNetwork> primary_;
    std::unique_ptr<SimulatedVideoNetwork> video_;
    std::unique_ptr<SimulatedSecondNetwork> second_;
    std::unique_ptr<SimulatedThirdNetwork> third_;
    std::unique_ptr<SimulatedCachedNetwork> cached_;
};

} // namespace canopy

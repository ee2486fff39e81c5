#pragma once
// Plain data shared by the advertising network clients and their simulation: requests,
// rewards, banner positions, show results, and what is on screen (banners and overlays).
// Standard library only.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace canopy {

/// Targeting of a load; a default-constructed request is the network's default request.
struct AdRequest {
    std::vector<std::string> keywords;
    bool childDirected = false;
};

struct AdReward {
    std::string type;
    double amount = 0;
};

enum class BannerPosition { TopCenter, TopLeft, TopRight, BottomCenter, BottomLeft, BottomRight };
enum class BannerSize { Standard }; // 320 x 50 points.

/// How a shown video ended, reported to the show's result callback.
enum class ShowResult { Failed, Skipped, Finished };

enum class AdNetworkId { Primary, Video, Second, Third, Cached };
enum class AdFormat { Banner, Interstitial, RewardedVideo, Video };

/// One kind of ad of one network, as tools name them ("primary-banner", "second", ...).
enum class AdSlot {
    PrimaryBanner,
    PrimaryInterstitial,
    PrimaryRewarded,
    Video,
    Second,
    Third,
    Cached
};

/// Callbacks that tools can ask a simulated ad to deliver.
enum class AdEvent {
    Opened,
    Started,
    Closed,
    Clicked,
    Impression,
    Left,
    Destroyed,
    Rewarded,
    Finished,
    Skipped,
    Failed
};

inline constexpr std::array<std::pair<AdSlot, std::string_view>, 7> kAdSlotNames{{
    {AdSlot::PrimaryBanner, "primary-banner"},
    {AdSlot::PrimaryInterstitial, "primary-interstitial"},
    {AdSlot::PrimaryRewarded, "primary-rewarded"},
    {AdSlot::Video, "video"},
    {AdSlot::Second, "second"},
    {AdSlot::Third, "third"},
    {AdSlot::Cached, "cached"},
}};

inline constexpr std::array<std::pair<AdEvent, std::string_view>, 11> kAdEventNames{{
    {AdEvent::Opened, "opened"},
    {AdEvent::Started, "started"},
    {AdEvent::Closed, "closed"},
    {AdEvent::Clicked, "clicked"},
    {AdEvent::Impression, "impression"},
    {AdEvent::Left, "left"},
    {AdEvent::Destroyed, "destroyed"},
    {AdEvent::Rewarded, "rewarded"},
    {AdEvent::Finished, "finished"},
    {AdEvent::Skipped, "skipped"},
    {AdEvent::Failed, "failed"},
}};

template <class E, std::size_t N>
constexpr std::string_view adNameOf(const std::array<std::pair<E, std::string_view>, N>& table,
                                    E value) {
    for (const auto& [e, name] : table) {
        if (e == value) {
            return name;
        }
    }
    return {};
}

template <class E, std::size_t N>
constexpr std::optional<E> adValueOf(const std::array<std::pair<E, std::string_view>, N>& table,
                                     std::string_view name) {
    for (const auto& [e, n] : table) {
        if (n == name) {
            return e;
        }
    }
    return std::nullopt;
}

constexpr AdNetworkId networkOf(AdSlot slot) {
    switch (slot) {
    case AdSlot::PrimaryBanner:
    case AdSlot::PrimaryInterstitial:
    case AdSlot::PrimaryRewarded:
        return AdNetworkId::Primary;
    case AdSlot::Video:
        return AdNetworkId::Video;
    case AdSlot::Second:
        return AdNetworkId::Second;
    case AdSlot::Third:
        return AdNetworkId::Third;
    case AdSlot::Cached:
        return AdNetworkId::Cached;
    }
    return AdNetworkId::Primary;
}

/// A full-screen ad on screen. The newest open overlay is drawn on top; while one is up the
/// pointer path gives every press to it (AdNetworks::pressOverlay), and only its close
/// control answers.
struct AdOverlay {
    AdNetworkId network = AdNetworkId::Primary;
    AdFormat format = AdFormat::Interstitial;
    AdSlot slot = AdSlot::PrimaryInterstitial;
    std::uint64_t id = 0; // Unique per show.
};

/// A banner the game made. The newest visible (loaded, not hidden, not destroyed) banner at
/// each position is the one drawn.
struct BannerState {
    BannerPosition position = BannerPosition::TopCenter;
    BannerSize size = BannerSize::Standard;
    std::string unitId;
    bool loaded = false;
    bool hidden = false;
    bool destroyed = false;

    bool visible() const { return loaded && !hidden && !destroyed; }
};

} // namespace canopy

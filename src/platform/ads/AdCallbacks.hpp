#pragma once
// How a simulated ad hands its events on to the game: each event it delivers (and the end of
// a load) is bound once, where the ad is made, to the network's own callbacks, and BoundAd
// delivers through that table, so every network's ads hand events on the same way. Nothing
// is called once the ad is gone; an event bound to nothing is ignored. Depends on
// AdSimulator.
//
//     callbacks_.onLoad([this] { events.loaded(); },
//                       [this](const std::string& m) { events.failedToLoad(m); })
//         .on(AdEvent::Closed, [this] { events.closed(); }, AdCallbacks::kLowersOverlay);

#include "platform/ads/AdSimulator.hpp"
#include "platform/ads/AdTypes.hpp"

#include <array>
#include <functional>
#include <string>

namespace canopy {

class AdCallbacks {
public:
    using Call = std::function<void()>;
    using FailureCall = std::function<void(const std::string&)>;
    /// The event takes the ad's overlay down before its call runs.
    static constexpr bool kLowersOverlay = true;

    struct Binding {
        Call call;
        bool lowersOverlay = false;
    };

    AdCallbacks& on(AdEvent event, Call call, bool lowersOverlay = false) {
        byEvent_[static_cast<std::size_t>(event)] = {std::move(call), lowersOverlay};
        return *this;
    }
    AdCallbacks& onLoad(Call loaded, FailureCall failed) {
        loaded_ = std::move(loaded);
        failed_ = std::move(failed);
        return *this;
    }

    const Binding& binding(AdEvent event) const {
        return byEvent_[static_cast<std::size_t>(event)];
    }
    const Call& loaded() const { return loaded_; }
    const FailureCall& failed() const { return failed_; }

private:
    std::array<Binding, kAdEventNames.size()> byEvent_;
    Call loaded_;
    FailureCall failed_;
};

/// Runs a callback the game keeps in a member, through a copy: the callback may replace it.
template <class Callback, class... Args>
void callKept(const Callback& callback, const Args&... args) {
    if (callback) {
        const Callback copy = callback;
        copy(args...);
    }
}

/// A simulated ad whose events and load outcomes go to the callbacks bound to it.
class BoundAd : public SimulatedAd {
public:
    using SimulatedAd::SimulatedAd;

    void deliver(AdEvent event) override {
        const AdCallbacks::Binding& b = callbacks_.binding(event);
        if (b.lowersOverlay) {
            lowerOverlay();
        }
        if (!gone() && b.call) {
            b.call();
        }
    }

protected:
    void loadCompleted(bool success, const std::string& message) override {
        if (gone()) {
            return;
        }
        if (success && callbacks_.loaded()) {
            callbacks_.loaded()();
        } else if (!success && callbacks_.failed()) {
            callbacks_.failed()(message);
        }
    }

    AdCallbacks callbacks_;
};

} // namespace canopy

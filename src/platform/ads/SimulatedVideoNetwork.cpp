// A show carries at most one result callback. Tools may report results while the video is
// on screen; closing it reports "finished" only when no result was reported. A failed load
// is tried again after a wait that doubles with each failure in a row, as the SDK does.

#include "platform/ads/SimulatedVideoNetwork.hpp"

#include <algorithm>

namespace canopy {

class SimulatedVideoNetwork::Video final : public SimulatedAd {
public:
    explicit Video(std::weak_ptr<AdSimulator> sim) : SimulatedAd(std::move(sim), AdSlot::Video) {}

    static constexpr double kFirstRetryWait = 2;
    static constexpr double kLongestRetryWait = 120;

    void fetch() { requestLoad(); }

    void show(ResultCallback onResult) {
        if (showOverlay(AdFormat::Video)) {
            onResult_ = std::move(onResult);
            resultGiven_ = false;
        } else if (onResult) {
            post([onResult] { onResult(ShowResult::Failed); });
        }
    }

    void deliver(AdEvent event) override {
        switch (event) {
        case AdEvent::Finished:
            report(ShowResult::Finished);
            break;
        case AdEvent::Skipped:
            report(ShowResult::Skipped);
            break;
        case AdEvent::Failed:
            report(ShowResult::Failed);
            break;
        case AdEvent::Closed:
            if (lowerOverlay()) {
                if (!resultGiven_) {
                    report(ShowResult::Finished);
                }
                onResult_ = nullptr;
                fetch();
            }
            break;
        default:
            break;
        }
    }

private:
    void report(ShowResult result) {
        resultGiven_ = true;
        if (const ResultCallback callback = onResult_) {
            callback(result);
        }
    }
    void loadCompleted(bool success, const std::string&) override {
        if (success) {
            retryWait_ = kFirstRetryWait;
        } else if (!scenarioMode()) {
            // The network keeps trying until it has a video, never on every frame.
            requestLoad(retryWait_);
            retryWait_ = std::min(retryWait_ * 2, kLongestRetryWait);
        }
    }

    ResultCallback onResult_;
    bool resultGiven_ = false;
    double retryWait_ = kFirstRetryWait;
};

SimulatedVideoNetwork::SimulatedVideoNetwork(std::weak_ptr<AdSimulator> simulator)
    : video_(makeTrackedAd<Video>(simulator, true)) {}

void SimulatedVideoNetwork::initialize(const std::string& gameId, bool testMode) {
    gameId_ = gameId;
    testMode_ = testMode;
    if (!initialized_) {
        initialized_ = true;
        video_->fetch();
    }
}

bool SimulatedVideoNetwork::isReady() const {
    return video_->ready();
}

void SimulatedVideoNetwork::show() {
    video_->show(nullptr);
}

void SimulatedVideoNetwork::show(ResultCallback onResult) {
    // An empty callback would read as "no callback"; a show with a callback always has one.
    video_->show(onResult ? std::move(onResult) : [](ShowResult) {});
}

std::shared_ptr<SimulatedAd> SimulatedVideoNetwork::nextVideo() const {
    return video_;
}

} // namespace canopy

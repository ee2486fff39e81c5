#pragma once
// The video ad network as the local simulation plays it: after initialisation it fetches a
// video by itself, again after every show and after a failed fetch (in normal mode).
// Depends on VideoAdNetwork and AdSimulator.

#include "platform/ads/AdSimulator.hpp"
#include "platform/ads/VideoAdNetwork.hpp"

#include <memory>
#include <string>

namespace canopy {

class SimulatedVideoNetwork final : public VideoAdNetwork {
public:
    explicit SimulatedVideoNetwork(std::weak_ptr<AdSimulator> simulator);

    void initialize(const std::string& gameId, bool testMode) override;
    bool isInitialized() const override { return initialized_; }
    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }
    bool isReady() const override;
    void show() override;
    void show(ResultCallback onResult) override;

    /// The next video, for tools.
    std::shared_ptr<SimulatedAd> nextVideo() const;

private:
    class Video;

    std::shared_ptr<Video> video_;
    std::string gameId_;
    bool testMode_ = false;
    bool initialized_ = false;
};

} // namespace canopy

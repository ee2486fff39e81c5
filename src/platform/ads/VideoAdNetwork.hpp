#pragma once
// Client interface of the video ad network: initialised with the game's id, it keeps a
// full-screen video ready by itself; the game asks whether one is ready and shows it, with
// or without a callback for how the show ended. Depends on AdTypes only.

#include "platform/ads/AdTypes.hpp"

#include <functional>
#include <string>

namespace canopy {

class VideoAdNetwork {
public:
    using ResultCallback = std::function<void(ShowResult)>;

    virtual ~VideoAdNetwork() = default;

    virtual void initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool isInitialized() const = 0;
    /// A video is ready to show; answers at once.
    virtual bool isReady() const = 0;
    /// Shows the ready video; nothing happens when none is ready.
    virtual void show() = 0;
    /// Shows the ready video and reports how it ended (when it is closed, at the latest);
    /// when none is ready, reports failed at the next frame start and shows nothing.
    virtual void show(ResultCallback onResult) = 0;
};

} // namespace canopy

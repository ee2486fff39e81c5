#pragma once
// When a copy of the saved game kept elsewhere (the browser's IndexedDB, which holds only what
// it is handed) is brought up to date with the store's file: as soon as a commit wrote after a
// quiet second, then at most once a second while commits go on, at once when the scene
// switches (a level starts or ends) and when the page is hidden or closed. So a closed tab
// loses at most the last second of play. Plain logic on counts and times; the page does the
// copying.

#include <cstdint>
#include <string>
#include <string_view>

namespace canopy {

class SaveFlushPolicy {
public:
    static constexpr double kMaxUnflushedSeconds = 1.0;

    /// After a frame: the store's written commits so far, the active scene and the time now,
    /// in seconds. True when a flush is due now.
    bool afterFrame(std::uint64_t writtenCommits, std::string_view scene, double now);
    /// The page is being hidden or closed: true when anything written is not flushed yet.
    bool onHidden(std::uint64_t writtenCommits, double now);

private:
    bool flush(std::uint64_t writtenCommits, double now);

    std::uint64_t flushed_ = 0;
    std::string scene_;
    double lastFlush_ = -kMaxUnflushedSeconds;
};

} // namespace canopy

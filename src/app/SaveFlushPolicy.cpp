/*
 * A yes from either check immediately records the commit count and time as flushed, so the same
 * commits are not reported again.
 */
#include "app/SaveFlushPolicy.hpp"

namespace canopy {

bool SaveFlushPolicy::afterFrame(std::uint64_t writtenCommits, std::string_view scene, double now) {
    const bool sceneSwitched = scene != scene_;
    scene_ = scene;
    if (writtenCommits == flushed_) {
        return false;
    }
    // After a flush at 10.0, a commit seen at 10.4 waits for a frame at 11.0 or later, unless the
    // scene changes.
    return (sceneSwitched || now - lastFlush_ >= kMaxUnflushedSeconds) &&
           flush(writtenCommits, now);
}

bool SaveFlushPolicy::onHidden(std::uint64_t writtenCommits, double now) {
    return writtenCommits != flushed_ && flush(writtenCommits, now);
}

bool SaveFlushPolicy::flush(std::uint64_t writtenCommits, double now) {
    flushed_ = writtenCommits;
    lastFlush_ = now;
    return true;
}

} // namespace canopy

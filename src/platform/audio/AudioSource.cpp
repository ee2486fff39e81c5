/*
 * Playback state is a flag and a start time, and whether a clip still sounds is worked out from a
 * clock instead of being asked of the output. Starting, stopping, disabling and destroying all
 * pass through release(), so a source holds at most one voice. Without an Audio service the timing
 * still runs, but no voice is started.
 */
#include "platform/audio/AudioSource.hpp"

#include "platform/audio/Audio.hpp"
#include "platform/data/AssetTraits.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/Runtime.hpp"

#include <algorithm>
#include <cmath>

namespace canopy {

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip_)
        .field("playOnAwake", &AudioSource::playOnAwake_)
        .field("loop", &AudioSource::loop_)
        .field("volume", &AudioSource::volume_)
        .operation("play", &AudioSource::play)
        .operation("stop", &AudioSource::stop)
        .operation("isPlaying", &AudioSource::isPlaying)
        .operation("setClip", &AudioSource::setClip);
}
namespace {
const TypeRegistration<AudioSource> registration("AudioSource");
} // namespace

double AudioSource::now() const {
    const Audio* audio = runtime().findService<Audio>();
    return audio ? audio->clock() : runtime().time().unscaledTime();
}

void AudioSource::setClip(AssetRef<AudioClip> clip) {
    // Compared by pointer: setting the same clip again leaves it playing.
    if (clip != clip_) {
        stop();
    }
    clip_ = std::move(clip);
}

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (playing_) {
        if (Audio* audio = runtime().findService<Audio>()) {
            audio->setVoiceVolume(voice_, volume_);
        }
    }
}

void AudioSource::play() {
    if (!clip_ || !isActiveAndEnabled()) {
        return;
    }
    // Must come before voice_ is overwritten, or the id of the earlier voice would be lost while
    // it still sounded.
    release();
    playing_ = true;
    startedAt_ = now();
    ++playCount_;
    if (Audio* audio = runtime().findService<Audio>()) {
        voice_ = audio->startVoice(*this, clip_, {volume_, loop_});
    }
}

void AudioSource::stop() {
    release();
}

void AudioSource::release() {
    // Makes repeated calls harmless, as when a source is stopped and then disabled.
    if (!playing_) {
        return;
    }
    playing_ = false;
    if (Audio* audio = runtime().findService<Audio>()) {
        audio->stopVoice(voice_);
    }
    voice_ = 0;
}

bool AudioSource::isPlaying() const {
    if (!playing_ || !clip_) {
        return false; // A clip cleared through its field while playing ends at once.
    }
    // playing_ stays true after a clip runs out, so a later release() still stops its voice.
    return loop_ || now() + Time::kDueTolerance < startedAt_ + clip_->length();
}

double AudioSource::playbackTime() const {
    if (!isPlaying()) {
        return 0;
    }
    const double elapsed = now() - startedAt_;
    const double length = clip_->length();
    // Five seconds into a looping 2 s clip gives 1; a zero length skips fmod, which would return
    // NaN.
    return loop_ && length > 0 ? std::fmod(elapsed, length) : elapsed;
}

void AudioSource::onEnable() {
    if (playOnAwake_) {
        play();
    }
}

void AudioSource::onDisable() {
    release();
}

void AudioSource::onDestroy() {
    release();
}

} // namespace canopy

/*
 * Stands between audio sources and the output that plays them, and keeps a list of the sources to
 * watch. startVoice adds a source to the list, and endFrame releases those that have run out and
 * drops them.
 */
#include "platform/audio/Audio.hpp"

#include "platform/audio/AudioSource.hpp"
#include "platform/audio/HeadlessAudioOutput.hpp"
#include "platform/data/AssetLibrary.hpp"
#include "platform/scene/Runtime.hpp"

#include <algorithm>

namespace canopy {

Audio::Audio(Runtime& runtime, std::unique_ptr<AudioOutput> output)
    : runtime_(runtime),
      output_(output ? std::move(output) : std::make_unique<HeadlessAudioOutput>()) {}

double Audio::clock() const {
    return runtime_.time().unscaledTime();
}

VoiceId Audio::startVoice(AudioSource& source, const AssetRef<AudioClip>& clip,
                          VoiceSettings settings) {
    // File clips are read on first play: assets do not see the asset folder while loading.
    clip->loadFile(runtime_.assets());
    // A source is listed once however many voices it starts, so endFrame visits it once.
    if (std::find(playing_.begin(), playing_.end(), &source) == playing_.end()) {
        playing_.emplace_back(source);
    }
    return output_->startVoice(clip, settings);
}

// Voice 0 means no voice, so callers need not check before stopping.
void Audio::stopVoice(VoiceId voice) {
    if (voice != 0) {
        output_->stopVoice(voice);
    }
}

void Audio::setVoiceVolume(VoiceId voice, float volume) {
    if (voice != 0) {
        output_->setVoiceVolume(voice, volume);
    }
}

void Audio::endFrame() {
    std::erase_if(playing_, [](const Ref<AudioSource>& ref) {
        AudioSource* source = ref.get();
        // The flag is still set though the clip has run out. It is read again after release(), so
        // a source whose flag is now clear leaves the list in this same pass.
        if (source && source->playing_ && !source->isPlaying()) {
            source->release();
        }
        return !source || !source->playing_;
    });
}

} // namespace canopy

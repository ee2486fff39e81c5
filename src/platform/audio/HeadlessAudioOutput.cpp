/*
 * Each started voice gets a record that stays in the list after it stops, and later calls find it
 * by id and edit it in place.
 */
#include "platform/audio/HeadlessAudioOutput.hpp"

#include <algorithm>

namespace canopy {

VoiceId HeadlessAudioOutput::startVoice(std::shared_ptr<const AudioClip> clip,
                                        VoiceSettings settings) {
    plays_.push_back({next_, std::move(clip), settings, false});
    return next_++;
}

void HeadlessAudioOutput::stopVoice(VoiceId voice) {
    if (Play* p = find(voice)) {
        p->stopped = true;
    }
}

void HeadlessAudioOutput::setVoiceVolume(VoiceId voice, float volume) {
    // A stopped voice keeps the volume it ended with.
    if (Play* p = find(voice); p && !p->stopped) {
        p->settings.volume = volume;
    }
}

std::size_t HeadlessAudioOutput::soundingVoices() const {
    // Nothing expires by time: a finished clip counts until stopVoice is called for it.
    return static_cast<std::size_t>(
        std::count_if(plays_.begin(), plays_.end(), [](const Play& p) { return !p.stopped; }));
}

HeadlessAudioOutput::Play* HeadlessAudioOutput::find(VoiceId voice) {
    const auto it = std::find_if(plays_.begin(), plays_.end(),
                                 [voice](const Play& p) { return p.voice == voice; });
    // Points into plays_, so the next startVoice may invalidate it.
    return it == plays_.end() ? nullptr : &*it;
}

} // namespace canopy

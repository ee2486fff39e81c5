#pragma once
// Where voices are heard: the Audio service starts and stops one voice per playing source
// through this interface. The headless output records what was played; the desktop build
// implements it over its sound device. No library headers here.

#include "platform/audio/AudioClip.hpp"

#include <cstdint>
#include <memory>

namespace canopy {

using VoiceId = std::uint64_t;

struct VoiceSettings {
    float volume = 1; // 0..1, times the clip's own volume.
    bool loop = false;
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    /// Starts the clip from its beginning; the id is never 0 and never reused.
    virtual VoiceId startVoice(std::shared_ptr<const AudioClip> clip, VoiceSettings settings) = 0;
    /// Stops a voice; unknown or already stopped voices are ignored.
    virtual void stopVoice(VoiceId voice) = 0;
    virtual void setVoiceVolume(VoiceId voice, float volume) = 0;
};

} // namespace canopy

#pragma once
// The audio output of headless runs and tests: nothing is heard, every voice started is
// recorded with its clip and settings, and whether it has been stopped.

#include "platform/audio/AudioOutput.hpp"

#include <string>
#include <vector>

namespace canopy {

class HeadlessAudioOutput : public AudioOutput {
public:
    struct Play {
        VoiceId voice = 0;
        std::shared_ptr<const AudioClip> clip;
        VoiceSettings settings;
        bool stopped = false;
    };

    VoiceId startVoice(std::shared_ptr<const AudioClip> clip, VoiceSettings settings) override;
    void stopVoice(VoiceId voice) override;
    void setVoiceVolume(VoiceId voice, float volume) override;

    /// Every voice started, in order.
    const std::vector<Play>& plays() const { return plays_; }
    std::size_t soundingVoices() const;

private:
    Play* find(VoiceId voice);

    std::vector<Play> plays_;
    VoiceId next_ = 1;
};

} // namespace canopy

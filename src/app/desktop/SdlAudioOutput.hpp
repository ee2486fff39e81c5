#pragma once
// The desktop's sound: the Audio service's voices mixed on SDL2's audio device. Each clip is
// synthesised once at the device's rate (tones, notes, files) and shared by its voices.
// open() returns null where there is no sound device, so the caller can stay silent.

#include "platform/audio/AudioOutput.hpp"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace canopy {

class SdlAudioOutput : public AudioOutput {
public:
    static std::unique_ptr<SdlAudioOutput> open();
    ~SdlAudioOutput() override;

    VoiceId startVoice(std::shared_ptr<const AudioClip> clip, VoiceSettings settings) override;
    void stopVoice(VoiceId voice) override;
    void setVoiceVolume(VoiceId voice, float volume) override;

    int sampleRate() const { return sampleRate_; }
    /// Mixes `count` mono samples of every sounding voice into `out` (the device callback).
    void mix(float* out, int count);
    std::size_t soundingVoices();

private:
    struct Voice {
        VoiceId id;
        std::shared_ptr<const PcmBuffer> pcm;
        std::size_t position = 0;
        float volume = 1;
        bool loop = false;
    };

    SdlAudioOutput(std::uint32_t device, int sampleRate)
        : device_(device), sampleRate_(sampleRate) {}
    std::shared_ptr<const PcmBuffer> render(const std::shared_ptr<const AudioClip>& clip);

    std::uint32_t device_;
    int sampleRate_;
    std::mutex mutex_; // Between the game thread and the device callback.
    std::vector<Voice> voices_;
    std::map<const AudioClip*,
             std::pair<std::weak_ptr<const AudioClip>, std::shared_ptr<const PcmBuffer>>>
        rendered_;
    VoiceId next_ = 1;
};

} // namespace canopy

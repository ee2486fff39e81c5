#pragma once
// The audio service: owns the audio output and the voices of playing sources. Clips play
// in real (unscaled) time, so slowing or pausing the game does not stretch the music; at
// the end of each frame the voices of clips that have run out are released.

#include "platform/audio/AudioOutput.hpp"
#include "platform/core/Ref.hpp"
#include "platform/scene/Service.hpp"

#include <memory>
#include <vector>

namespace canopy {

class AudioSource;
class Runtime;

class Audio : public Service {
public:
    /// Without an output, plays go to a HeadlessAudioOutput.
    explicit Audio(Runtime& runtime, std::unique_ptr<AudioOutput> output = nullptr);

    AudioOutput& output() const { return *output_; }
    /// The output as its concrete type (the headless recorder in tests), or null.
    template <class T> T* outputAs() const { return dynamic_cast<T*>(output_.get()); }

    /// Seconds of unscaled time since the runtime started: the clock clips play by.
    double clock() const;

    /// Used by AudioSource: a voice for `clip`, released at the end of the frame in which
    /// a non-looping clip runs out.
    VoiceId startVoice(AudioSource& source, const AssetRef<AudioClip>& clip,
                       VoiceSettings settings);
    void stopVoice(VoiceId voice);
    void setVoiceVolume(VoiceId voice, float volume);

    void endFrame() override;

private:
    Runtime& runtime_;
    std::unique_ptr<AudioOutput> output_;
    std::vector<Ref<AudioSource>> playing_;
};

} // namespace canopy

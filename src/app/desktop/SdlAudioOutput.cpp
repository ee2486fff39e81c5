/*
 * Plays voices by summing their pre-rendered samples inside SDL's audio callback. Starting a voice
 * turns its clip into samples at the device's rate, or reuses an earlier rendering, and queues it
 * in a list that the callback thread walks through mix(). One mutex guards that list and the voice
 * ids; the rendering cache is outside it, so voices must be started from one thread.
 */
#include "app/desktop/SdlAudioOutput.hpp"

#include <SDL.h>

#include <algorithm>

namespace canopy {

namespace {

void callback(void* user, Uint8* stream, int bytes) {
    static_cast<SdlAudioOutput*>(user)->mix(reinterpret_cast<float*>(stream),
                                            bytes / static_cast<int>(sizeof(float)));
}

} // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return nullptr;
    }
    auto output = std::unique_ptr<SdlAudioOutput>(new SdlAudioOutput(0, 48000));
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = callback;
    want.userdata = output.get();
    SDL_AudioSpec have{};
    // Only the rate may differ from the request; SDL converts format and channels, so mix() can
    // rely on mono floats.
    const SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        // The destructor skips its cleanup while device_ is 0, so the subsystem is released here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    output->device_ = device;
    output->sampleRate_ = have.freq;
    // SDL opens devices paused, so no callback runs before the real rate is stored.
    SDL_PauseAudioDevice(device, 0);
    return output;
}

SdlAudioOutput::~SdlAudioOutput() {
    if (device_) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

std::shared_ptr<const PcmBuffer>
SdlAudioOutput::render(const std::shared_ptr<const AudioClip>& clip) {
    auto it = rendered_.find(clip.get());
    // A new clip can reuse a dead one's address; the weak pointer exposes such a stale entry.
    if (it != rendered_.end() && it->second.first.lock() == clip) {
        return it->second.second;
    }
    auto pcm = std::make_shared<const PcmBuffer>(clip->render(sampleRate_));
    rendered_[clip.get()] = {clip, pcm};
    return pcm;
}

VoiceId SdlAudioOutput::startVoice(std::shared_ptr<const AudioClip> clip, VoiceSettings settings) {
    // Rendering happens outside the lock: a long piece of music must not stall the device.
    std::shared_ptr<const PcmBuffer> pcm;
    if (clip && (!clip->fromFile() || clip->fileLoaded())) {
        pcm = render(clip);
    }
    const std::lock_guard lock(mutex_);
    const VoiceId id = next_++;
    // Empty renderings get an id but no voice, as mix() would read past their end when looping.
    if (pcm && !pcm->samples.empty()) {
        voices_.push_back({id, std::move(pcm), 0, settings.volume, settings.loop});
    }
    return id;
}

void SdlAudioOutput::stopVoice(VoiceId voice) {
    const std::lock_guard lock(mutex_);
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void SdlAudioOutput::setVoiceVolume(VoiceId voice, float volume) {
    const std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        if (v.id == voice) {
            v.volume = volume;
        }
    }
}

std::size_t SdlAudioOutput::soundingVoices() {
    const std::lock_guard lock(mutex_);
    return voices_.size();
}

void SdlAudioOutput::mix(float* out, int count) {
    std::fill(out, out + count, 0.0f);
    const std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        const std::vector<float>& s = v.pcm->samples;
        for (int i = 0; i < count; ++i) {
            // A looping voice of 3 samples asked for 5 plays 0, 1, 2, 0, 1 and resumes at 2.
            if (v.position >= s.size()) {
                if (!v.loop) {
                    break;
                }
                v.position = 0;
            }
            out[i] += s[v.position++] * v.volume;
        }
    }
    std::erase_if(voices_,
                  [](const Voice& v) { return !v.loop && v.position >= v.pcm->samples.size(); });
    // Voices add up: two at 0.8 give 1.6, cut to 1.
    for (int i = 0; i < count; ++i) {
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
}

} // namespace canopy

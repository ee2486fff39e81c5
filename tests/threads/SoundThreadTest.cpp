// The sound device mixes on its own thread while the game starts, stops and turns voices
// from the frame. Run under the race-checking build, this is what keeps the two honest.

#include "app/desktop/SdlAudioOutput.hpp"
#include "platform/audio/AudioClip.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace canopy {
namespace {

TEST(SoundThread, VoicesChangeFromTheGameWhileTheDeviceMixes) {
    setenv("SDL_AUDIODRIVER", "dummy", 0); // Mixed on SDL's thread, heard nowhere.
    const std::unique_ptr<SdlAudioOutput> output = SdlAudioOutput::open();
    if (!output) {
        GTEST_SKIP() << "no sound device, not even SDL's silent one";
    }
    const std::shared_ptr<AudioClip> shortTone = AudioClip::tone(440, 0.05f);
    const std::shared_ptr<AudioClip> longTone = AudioClip::tone(220, 2.0f);
    std::vector<VoiceId> voices;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    for (int frame = 0; std::chrono::steady_clock::now() < end; ++frame) {
        voices.push_back(
            output->startVoice(frame % 2 == 0 ? shortTone : longTone, {0.5f, frame % 5 == 0}));
        output->setVoiceVolume(voices[voices.size() / 2], 0.25f);
        if (voices.size() > 8) {
            output->stopVoice(voices.front());
            voices.erase(voices.begin());
        }
        EXPECT_LE(output->soundingVoices(), 9u);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    for (const VoiceId voice : voices) {
        output->stopVoice(voice);
    }
    EXPECT_EQ(output->soundingVoices(), 0u);
}

} // namespace
} // namespace canopy

#pragma once
// A sound the game can play: a generated tone (one pitch or a list of notes, with a waveform
// and a short fade in and out) or a small 16-bit PCM .wav file of our own. Depends on the
// registry for its fields and on WaveFile for file clips; renders to plain float samples.

#include "platform/data/Asset.hpp"
#include "platform/math/Vector2.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace canopy {

template <class T> class TypeBuilder;
class AssetLibrary;

enum class Waveform { Sine, Square, Triangle, Sawtooth, Noise };

/// Mono samples in -1..1 at a sample rate.
struct PcmBuffer {
    int sampleRate = 0;
    std::vector<float> samples;

    double seconds() const {
        return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
    }
};

class AudioClip : public Asset {
public:
    static void describe(TypeBuilder<AudioClip>& t);

    /// A clip made in code: one tone of `seconds` at `frequency` Hz.
    static std::shared_ptr<AudioClip> tone(float frequency, float seconds,
                                           Waveform waveform = Waveform::Sine, float volume = 1);

    /// Playing time in seconds. For a file clip this is known once the file has been read
    /// (see `loadFile`); before that it is the `length` field.
    double length() const;
    bool fromFile() const { return !file_.empty(); }
    const std::string& file() const { return file_; }
    bool fileLoaded() const { return filePcm_.has_value(); }
    /// Reads the clip's .wav through the asset folder once; raises LoadError for a bad file.
    void loadFile(const AssetLibrary& assets);

    /// The clip as mono samples at `sampleRate` (file clips are resampled; they must have
    /// been loaded first).
    PcmBuffer render(int sampleRate) const;

    /// Checks the fields and, for notes without a length, takes the sum of the notes.
    void onLoaded() override;

private:
    void renderTones(PcmBuffer& out) const;

    Waveform waveform_ = Waveform::Sine;
    float frequency_ = 440;
    float length_ = 0;
    float volume_ = 1;
    float attack_ = 0.01f;
    float release_ = 0.05f;
    /// Music: (frequency in Hz, seconds) per note; a frequency of 0 is a rest.
    std::vector<Vector2> notes_;
    std::string file_;
    std::optional<PcmBuffer> filePcm_;
};

} // namespace canopy

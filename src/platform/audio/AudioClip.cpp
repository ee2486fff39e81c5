/*
 * Produces the samples of a clip, either generated from notes and a waveform or resampled from a
 * sound file. onLoaded checks the fields without touching the sound file; loadFile reads it later
 * into filePcm_. That pointer, not the file name, decides what length and render use, so loadFile
 * has to run before either can reflect the file.
 */
#include "platform/audio/AudioClip.hpp"

#include "platform/audio/WaveFile.hpp"
#include "platform/data/AssetLibrary.hpp"
#include "platform/data/LoadError.hpp"
#include "platform/registry/TypeBuilder.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace canopy {

template <> const EnumInfo& enumInfo<Waveform>() {
    static const EnumInfo info{
        "Waveform", {{"sine", 0}, {"square", 1}, {"triangle", 2}, {"sawtooth", 3}, {"noise", 4}}};
    return info;
}

void AudioClip::describe(TypeBuilder<AudioClip>& t) {
    t.field("waveform", &AudioClip::waveform_)
        .field("frequency", &AudioClip::frequency_)
        .field("length", &AudioClip::length_)
        .field("volume", &AudioClip::volume_)
        .field("attack", &AudioClip::attack_)
        .field("release", &AudioClip::release_)
        .field("notes", &AudioClip::notes_)
        .field("file", &AudioClip::file_);
}
namespace {
const TypeRegistration<AudioClip> registration("AudioClip");

/// One period of the waveform at `phase` (0..1).
float wave(Waveform w, double phase, std::uint32_t& noise) {
    switch (w) {
    case Waveform::Sine:
        return static_cast<float>(std::sin(2 * std::numbers::pi * phase));
    case Waveform::Square:
        return phase < 0.5 ? 1.0f : -1.0f;
    case Waveform::Triangle:
        // Rises from -1 at phase 0 to 1 at 0.5 and falls back: phase 0.25 and 0.75 both give 0.
        return static_cast<float>(phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase);
    case Waveform::Sawtooth:
        return static_cast<float>(2 * phase - 1);
    case Waveform::Noise:
        noise = noise * 1664525u + 1013904223u; // Same noise on every render.
        // The shift leaves 24 bits, which a float holds exactly. Dividing by 2^23 gives 0 up to
        // just under 2, and subtracting 1 centres it on 0.
        return static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
    return 0;
}

/// Linear fade in and out, shortened for notes too short to hold both.
float envelope(double attack, double release, double t, double noteLength) {
    const double fades = attack + release;
    // Both fades shrink by the same factor so that together they fill the note. Attack 0.2 and
    // release 0.3 in a 0.25 s note are halved to 0.1 and 0.15.
    if (fades > noteLength && fades > 0) {
        attack *= noteLength / fades;
        release *= noteLength / fades;
    }
    double gain = 1;
    if (attack > 0 && t < attack) {
        gain = t / attack;
    }
    if (release > 0 && noteLength - t < release) {
        gain = std::min(gain, (noteLength - t) / release);
    }
    // Note starts are rounded to whole samples, so the first `t` can be slightly negative; the
    // clamp keeps that from inverting the sound.
    return static_cast<float>(std::clamp(gain, 0.0, 1.0));
}

} // namespace

// Sets the fields directly and does not run onLoaded, so the caller must pass values within its
// limits.
std::shared_ptr<AudioClip> AudioClip::tone(float frequency, float seconds, Waveform waveform,
                                           float volume) {
    auto clip = std::make_shared<AudioClip>();
    clip->frequency_ = frequency;
    clip->length_ = seconds;
    clip->waveform_ = waveform;
    clip->volume_ = volume;
    return clip;
}

double AudioClip::length() const {
    return filePcm_ ? filePcm_->seconds() : length_;
}

void AudioClip::onLoaded() {
    auto bad = [&](const std::string& field, const std::string& why) {
        return LoadError(path(), field, why);
    };
    if (length_ < 0) {
        throw bad("length", "a clip's length is 0 seconds or more");
    }
    if (volume_ < 0 || volume_ > 1) {
        throw bad("volume", "a clip's volume is from 0 to 1");
    }
    if (attack_ < 0 || release_ < 0) {
        throw bad(attack_ < 0 ? "attack" : "release", "fades are 0 seconds or more");
    }
    // A file clip skips the tone checks below, since its frequency and length do not shape the
    // sound.
    if (!file_.empty()) {
        if (!notes_.empty()) {
            throw bad("notes", "a clip is either a sound file or generated notes");
        }
        return;
    }
    if (frequency_ <= 0 && notes_.empty()) {
        throw bad("frequency", "a tone's frequency is above 0 Hz");
    }
    float total = 0;
    for (std::size_t i = 0; i < notes_.size(); ++i) {
        if (notes_[i].x < 0 || notes_[i].y <= 0) {
            throw bad("notes[" + std::to_string(i) + "]",
                      "a note is [frequency 0 (a rest) or more, seconds above 0]");
        }
        total += notes_[i].y;
    }
    // Length 0 means "as long as the notes": 0.2 s and 0.3 s give 0.5 s. A length given explicitly
    // stays; renderTones then cuts the notes short or leaves silence after them.
    if (!notes_.empty() && length_ == 0) {
        length_ = total;
    }
}

// Does nothing for generated clips or once the file is read, so it may be called before each play.
void AudioClip::loadFile(const AssetLibrary& assets) {
    if (file_.empty() || filePcm_) {
        return;
    }
    filePcm_ = WaveFile::read(assets.resolve(file_), path().empty() ? file_ : path());
}

void AudioClip::renderTones(PcmBuffer& out) const {
    std::vector<Vector2> notes = notes_;
    if (notes.empty()) {
        notes.push_back({frequency_, length_});
    }
    const auto total = static_cast<std::size_t>(std::llround(length_ * out.sampleRate));
    out.samples.assign(total, 0.0f);
    // Declared outside the note loop, so noise runs on across notes while the phase restarts with
    // each.
    std::uint32_t noise = 0x9e3779b9u;
    std::size_t at = 0;
    double noteStart = 0;
    for (const Vector2& note : notes) {
        const double noteEnd = noteStart + note.y;
        // Rounds the running time instead of adding rounded note lengths, so errors do not pile
        // up. At 1000 samples per second, three notes of 0.0104 s end at samples 10, 21 and 31,
        // where adding 10 each time would stop at 30.
        const auto end =
            std::min(total, static_cast<std::size_t>(std::llround(noteEnd * out.sampleRate)));
        double phase = 0;
        for (; at < end; ++at) {
            // A rest only moves `at` on; its samples are already 0.
            if (note.x > 0) {
                const double t = static_cast<double>(at) / out.sampleRate - noteStart;
                out.samples[at] = volume_ * envelope(attack_, release_, t, note.y) *
                                  wave(waveform_, phase, noise);
                // Wrapped to stay in the 0..1 range that wave() expects. 440 Hz at 44000 samples
                // per second adds 0.01 a sample, one period per 100 samples.
                phase = std::fmod(phase + note.x / out.sampleRate, 1.0);
            }
        }
        noteStart = noteEnd;
    }
}

PcmBuffer AudioClip::render(int sampleRate) const {
    PcmBuffer out;
    out.sampleRate = sampleRate;
    if (!filePcm_) {
        renderTones(out);
        return out;
    }
    // Linear resampling is plenty for short effects of our own.
    const PcmBuffer& in = *filePcm_;
    // Returns an empty buffer at the requested rate. Without this, size() - 1 below would wrap
    // around for an empty file.
    if (in.samples.empty() || in.sampleRate <= 0) {
        return out;
    }
    const auto count = static_cast<std::size_t>(std::llround(in.seconds() * sampleRate));
    out.samples.resize(count);
    // Input samples per output sample. From 22050 to 44100 the step is 0.5, so output sample 3
    // reads position 1.5, halfway between inputs 1 and 2.
    const double step = static_cast<double>(in.sampleRate) / sampleRate;
    for (std::size_t i = 0; i < count; ++i) {
        const double src = static_cast<double>(i) * step;
        // Both indices stop at the last input sample. There j equals k, the difference is 0, and
        // the last value is held whatever `frac` is.
        const auto j = std::min(static_cast<std::size_t>(src), in.samples.size() - 1);
        const std::size_t k = std::min(j + 1, in.samples.size() - 1);
        const auto frac = static_cast<float>(src - static_cast<double>(j));
        out.samples[i] = volume_ * (in.samples[j] + (in.samples[k] - in.samples[j]) * frac);
    }
    return out;
}

} // namespace canopy

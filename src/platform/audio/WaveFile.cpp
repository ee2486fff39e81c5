/*
 * Reading takes the whole file into memory, walks its chunks up to the first data chunk and
 * averages the channels into mono floats; writing puts out a fixed 44-byte header and then the
 * samples. Both build numbers byte by byte with shifts, so the result does not depend on the
 * machine's byte order. Reading reports trouble by throwing, writing by its return value.
 */
#include "platform/audio/WaveFile.hpp"

#include "platform/data/LoadError.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace canopy {

namespace {

// Lowest byte first: 44 AC 00 00 in hex reads as 44100. The caller makes sure four bytes exist at
// the offset.
std::uint32_t readU32(const std::vector<unsigned char>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::uint16_t readU16(const std::vector<unsigned char>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

void putU32(std::ofstream& out, std::uint32_t v) {
    const char bytes[4] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
                           static_cast<char>((v >> 16) & 0xff),
                           static_cast<char>((v >> 24) & 0xff)};
    out.write(bytes, 4);
}

void putU16(std::ofstream& out, std::uint16_t v) {
    const char bytes[2] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff)};
    out.write(bytes, 2);
}

} // namespace

PcmBuffer WaveFile::read(const std::filesystem::path& file, const std::string& assetPath) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw LoadError(assetPath, "", "cannot read sound file " + file.string());
    }
    const std::vector<unsigned char> b{std::istreambuf_iterator<char>(in), {}};
    auto bad = [&](const std::string& why) {
        return LoadError(assetPath, "", file.string() + ": " + why);
    };
    // The length test comes first because the comparisons read up to byte 12. The size stored at
    // bytes 4 to 7 is not used; chunks are checked against the real file length.
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE") {
        throw bad("not a RIFF/WAVE file");
    }
    int channels = 0;
    int sampleRate = 0;
    bool haveFormat = false;
    // A chunk header takes 8 bytes, so a shorter tail ends the walk.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::string id(b.begin() + static_cast<std::ptrdiff_t>(at),
                             b.begin() + static_cast<std::ptrdiff_t>(at) + 4);
        const std::size_t size = readU32(b, at + 4);
        const std::size_t body = at + 8;
        // Every read inside a chunk body relies on this check.
        if (body + size > b.size()) {
            throw bad("chunk \"" + id + "\" runs past the end of the file");
        }
        if (id == "fmt ") {
            // The size is tested first, since the bit depth sits at offset 14 and needs all 16
            // bytes.
            if (size < 16 || readU16(b, body) != 1 || readU16(b, body + 14) != 16) {
                throw bad("only 16-bit PCM sound files are supported");
            }
            channels = readU16(b, body + 2);
            sampleRate = static_cast<int>(readU32(b, body + 4));
            // A rate too large for int turns negative in the cast and is refused here too.
            if (channels < 1 || channels > 2 || sampleRate <= 0) {
                throw bad("a sound file has one or two channels and a sample rate");
            }
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) {
                throw bad("the data chunk comes before the format chunk");
            }
            PcmBuffer pcm;
            pcm.sampleRate = sampleRate;
            // A frame is one sample per channel: 10 bytes of stereo make 2 frames, and the last 2
            // bytes are dropped.
            const std::size_t frames = size / (2 * static_cast<std::size_t>(channels));
            pcm.samples.reserve(frames);
            for (std::size_t f = 0; f < frames; ++f) {
                float sum = 0;
                for (int c = 0; c < channels; ++c) {
                    // The signed cast restores negative samples: 0x8000 becomes -32768, which
                    // scales to exactly -1.
                    const auto raw = static_cast<std::int16_t>(
                        readU16(b, body + (f * static_cast<std::size_t>(channels) +
                                           static_cast<std::size_t>(c)) *
                                              2));
                    sum += static_cast<float>(raw) / 32768.0f;
                }
                // Averaging keeps the mix within -1..1: 0.5 and -0.25 give 0.125.
                pcm.samples.push_back(sum / static_cast<float>(channels));
            }
            return pcm;
        }
        at = body + size + (size & 1); // Chunks are padded to an even size.
    }
    throw bad("no data chunk");
}

bool WaveFile::write(const std::filesystem::path& file, const PcmBuffer& pcm) {
    std::ofstream out(file, std::ios::binary);
    if (!out) {
        return false;
    }
    const auto dataBytes = static_cast<std::uint32_t>(pcm.samples.size() * 2);
    out.write("RIFF", 4);
    // Counts what follows this field: 36 more header bytes plus the data, so 100 samples give 236.
    putU32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    putU32(out, 16);
    putU16(out, 1); // PCM
    putU16(out, 1); // mono
    putU32(out, static_cast<std::uint32_t>(pcm.sampleRate));
    // Bytes per second, at two bytes per mono sample.
    putU32(out, static_cast<std::uint32_t>(pcm.sampleRate) * 2);
    putU16(out, 2);
    putU16(out, 16);
    out.write("data", 4);
    putU32(out, dataBytes);
    for (const float s : pcm.samples) {
        // Without the clamp 1.5 would scale to 49151 and wrap to -16385 in 16 bits, a loud click.
        const float clamped = std::clamp(s, -1.0f, 1.0f);
        putU16(out, static_cast<std::uint16_t>(
                        static_cast<std::int16_t>(std::lround(clamped * 32767.0f))));
    }
    // The stream remembers an earlier failure, so one test covers the writes above.
    return static_cast<bool>(out);
}

} // namespace canopy

#pragma once
// Reading and writing the small RIFF/WAVE files our clips may use: 16-bit PCM, mono or
// stereo (stereo is mixed down to mono). Plain functions over PcmBuffer; standard library only.

#include "platform/audio/AudioClip.hpp"

#include <filesystem>
#include <string>

namespace canopy {

class WaveFile {
public:
    /// The file's samples; raises LoadError naming `assetPath` when the file is missing or
    /// not 16-bit PCM.
    static PcmBuffer read(const std::filesystem::path& file, const std::string& assetPath);
    /// Writes mono 16-bit PCM; returns false when the file cannot be written.
    static bool write(const std::filesystem::path& file, const PcmBuffer& pcm);
};

} // namespace canopy

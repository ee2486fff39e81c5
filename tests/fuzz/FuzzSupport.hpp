#pragma once
// What the fuzz targets share: a scratch asset folder that holds the game's own assets (as
// links) beside the file under test, so inputs may refer to real scenes, sounds and pictures.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace canopy::fuzz {

class ScratchAssets {
public:
    static ScratchAssets& instance() {
        static ScratchAssets scratch;
        return scratch;
    }

    const std::filesystem::path& root() const { return root_; }

    /// Writes `size` bytes as `name` in the scratch folder and returns its path.
    std::filesystem::path write(const std::string& name, const std::uint8_t* data,
                                std::size_t size) const {
        const std::filesystem::path file = root_ / name;
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return file;
    }
    std::filesystem::path write(const std::string& name, const std::string& text) const {
        return write(name, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    }

    ~ScratchAssets() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    ScratchAssets(const ScratchAssets&) = delete;
    ScratchAssets& operator=(const ScratchAssets&) = delete;

private:
    ScratchAssets() {
        namespace fs = std::filesystem;
        // Memory-backed where the system has it: every input is written once.
        const fs::path base =
            fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "canopy-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        root_ = pattern;
        for (const auto& entry : fs::directory_iterator(CANOPY_ASSET_DIR)) {
            fs::create_symlink(entry.path(), root_ / entry.path().filename());
        }
    }

    std::filesystem::path root_;
};

} // namespace canopy::fuzz

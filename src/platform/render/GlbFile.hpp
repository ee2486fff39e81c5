#pragma once
// The binary glTF container (.glb): a 12-byte header, a JSON chunk that describes the model
// and a binary chunk with its vertex data. A runtime that does not draw reads the header and
// the description only, enough to refuse a broken or foreign file, and never the vertex data.
// Depends on nlohmann/json.

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

namespace canopy {

/// A model file that cannot be read; the message says what is wrong with it.
class ModelError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Returns up to `size` bytes of the file from `offset` (fewer at its end).
using ReadBytesAt = std::function<std::string(std::uint64_t offset, std::size_t size)>;

/// The description of a .glb of `fileSize` bytes once its header, chunks and glTF version
/// check out; raises ModelError.
nlohmann::json readGlbDescription(std::uint64_t fileSize, const ReadBytesAt& read);
/// The same for a file on disk, which must be a regular file.
nlohmann::json readGlbDescription(const std::filesystem::path& file);

} // namespace canopy

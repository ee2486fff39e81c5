/*
 * Checks the outer layers of a .glb, from the fixed header through the chunk bounds to a few facts
 * of the JSON, and hands back the parsed description. Bytes come through a callback, so a file on
 * disk and a buffer in memory pass the same checks. Each check relies on those before it: sizes
 * are proven before offsets built from them are read.
 */
#include "platform/render/GlbFile.hpp"

#include <nlohmann/json.hpp>

#include <fstream>

namespace canopy {

namespace {

constexpr std::uint32_t kMagic = 0x46546C67;     // "glTF"
constexpr std::uint32_t kJsonChunk = 0x4E4F534A; // "JSON"
constexpr std::uint32_t kBinChunk = 0x004E4942;  // "BIN\0"
constexpr std::uint64_t kHeaderSize = 12;
constexpr std::uint64_t kChunkHeaderSize = 8;
/// A description larger than this is not one of ours and would only cost memory.
constexpr std::uint32_t kMaxDescription = 16u << 20;

// Puts four bytes together, lowest first, whatever the host's byte order: 67 6C 54 46 gives
// 0x46546C67. The caller must have made sure that `at + 4` lies within the string.
std::uint32_t littleEndian(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    // The cast through unsigned char keeps a byte of 0x80 or more from being sign-extended over
    // the higher bits.
    for (std::size_t i = 0; i < 4; ++i) {
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    }
    return v;
}

/// The binary chunk, when one follows the description, must fit the file exactly.
void checkBinaryChunk(std::uint64_t fileSize, std::uint64_t at, const ReadBytesAt& read) {
    // A description that ends the file is accepted: the binary chunk is optional here.
    if (at == fileSize) {
        return;
    }
    const std::string head = read(at, kChunkHeaderSize);
    if (head.size() < kChunkHeaderSize || littleEndian(head, 4) != kBinChunk) {
        throw ModelError("what follows its description is not a binary chunk");
    }
    // The sum is in 64 bits, so a length near the 32-bit limit cannot wrap round and pass.
    if (at + kChunkHeaderSize + littleEndian(head, 0) > fileSize) {
        throw ModelError("its binary chunk runs past the end of the file");
    }
}

void checkDescription(const nlohmann::json& doc) {
    if (!doc.is_object()) {
        throw ModelError("its description is not a JSON object");
    }
    const auto asset = doc.find("asset");
    if (asset == doc.end() || !asset->is_object() || asset->value("version", "") != "2.0") {
        throw ModelError("is not a glTF 2.0 model (asset.version)");
    }
    // Model::readFile counts this array without looking again, so it must exist and hold
    // something.
    const auto meshes = doc.find("meshes");
    if (meshes == doc.end() || !meshes->is_array() || meshes->empty()) {
        throw ModelError("holds no mesh");
    }
}

} // namespace

nlohmann::json readGlbDescription(std::uint64_t fileSize, const ReadBytesAt& read) {
    if (fileSize < kHeaderSize + kChunkHeaderSize) {
        throw ModelError("is too short to be a binary glTF (.glb) file");
    }
    // One read covers both headers: magic at 0, version at 4, total length at 8, then the first
    // chunk's length at 12 and its kind at 16.
    const std::string head = read(0, kHeaderSize + kChunkHeaderSize);
    if (head.size() < kHeaderSize + kChunkHeaderSize || littleEndian(head, 0) != kMagic) {
        throw ModelError("is not a binary glTF (.glb) file");
    }
    if (const std::uint32_t version = littleEndian(head, 4); version != 2) {
        throw ModelError("is binary glTF version " + std::to_string(version) + "; 2 is read");
    }
    if (littleEndian(head, 8) != fileSize) {
        throw ModelError("declares " + std::to_string(littleEndian(head, 8)) + " bytes but holds " +
                         std::to_string(fileSize));
    }
    const std::uint32_t length = littleEndian(head, 12);
    if (littleEndian(head, 16) != kJsonChunk) {
        throw ModelError("its first chunk is not the JSON description");
    }
    const std::uint64_t start = kHeaderSize + kChunkHeaderSize;
    // Tested before the read below, which allocates as many bytes as the file claims.
    if (length > kMaxDescription || start + length > fileSize) {
        throw ModelError("its description runs past the end of the file");
    }
    const std::string text = read(start, length);
    checkBinaryChunk(fileSize, start + length, read);
    // With exceptions turned off, broken JSON comes back as a discarded value, which is then
    // reported as a ModelError.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        throw ModelError("its description is not valid JSON");
    }
    checkDescription(doc);
    return doc;
}

nlohmann::json readGlbDescription(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        throw ModelError(std::filesystem::exists(file, error) ? "is not a regular file"
                                                              : "does not exist");
    }
    // The error code is looked at together with the stream below, so a failure of either gives the
    // same message.
    const std::uint64_t size = std::filesystem::file_size(file, error);
    std::ifstream in(file, std::ios::binary);
    if (error || !in) {
        throw ModelError("cannot be read");
    }
    return readGlbDescription(size, [&in](std::uint64_t offset, std::size_t count) {
        std::string bytes(count, '\0');
        // A read that ran into the end leaves the stream's failure flags set, and the next seek or
        // read would then fail too.
        in.clear();
        in.seekg(static_cast<std::streamoff>(offset));
        in.read(bytes.data(), static_cast<std::streamsize>(count));
        // Cut to what really arrived; the checks recognise a short read by the string's length.
        bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
        return bytes;
    });
}

} // namespace canopy

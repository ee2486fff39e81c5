/*
 * Turns a bake's inputs into a 64-bit key and keeps the baked tiles in a file named after it.
 * keyOf and the payload checksum share one Hasher, and store writes a fixed header followed by
 * size-prefixed tiles, which load reads back in the same order. A file passes headerProblem first
 * and readTiles second, so the tile table is walked only once size and checksum agree. Numbers are
 * written as they lie in memory, so the layout of Header, the tile table and the hashed lists is
 * part of the format.
 */
#include "platform/navigation/NavMeshCache.hpp"

#include <DetourNavMesh.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <span>
#include <string>
#include <system_error>

namespace canopy {

namespace {

constexpr std::array<char, 8> kMagic = {'C', 'N', 'A', 'V', 'M', 'E', 'S', 'H'};
/// Raise when the file layout or the builder's output changes, so old files are rebuilt.
constexpr std::uint32_t kFormatVersion = 2;

/// A fast 64-bit hash over words (FNV-style multiply with a final avalanche); good enough
/// to tell bakes apart and to notice damaged files, not meant to resist tampering.
class Hasher {
public:
    void bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (; size >= 8; p += 8, size -= 8) {
            std::uint64_t w;
            std::memcpy(&w, p, 8);
            word(w);
        }
        // The tail starts as the count of leftover bytes, so trailing zeros still matter: one zero
        // byte gives 0x0100, two give 0x020000. At most 7 bytes remain here, which with the count
        // fill the 64 bits exactly. Empty input still mixes in one zero word.
        std::uint64_t tail = size;
        for (std::size_t i = 0; i < size; ++i) {
            tail = (tail << 8) | p[i];
        }
        word(tail);
    }
    // Hashes the object's raw bytes, so T must have no padding; padding bytes could differ between
    // equal values and change the key.
    template <class T> void value(const T& v) { bytes(&v, sizeof v); }
    template <class T> void list(const std::vector<T>& v) {
        // The length goes in first to keep neighbouring lists apart: {1,2} then {3} hashes
        // differently from {1} then {2,3}.
        value(static_cast<std::uint64_t>(v.size()));
        bytes(v.data(), v.size() * sizeof(T));
    }
    std::uint64_t result() const {
        std::uint64_t h = h_;
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdULL;
        h ^= h >> 33;
        return h;
    }

private:
    void word(std::uint64_t w) {
        h_ = (h_ ^ w) * 0x100000001b3ULL;
        h_ ^= h_ >> 29;
    }
    std::uint64_t h_ = 0xcbf29ce484222325ULL;
};

struct Header {
    std::array<char, 8> magic = kMagic;
    std::uint32_t formatVersion = kFormatVersion;
    std::uint32_t detourVersion = DT_NAVMESH_VERSION;
    std::uint64_t key = 0;
    float origin[3] = {0, 0, 0};
    float tileWorldSize = 0;
    std::int32_t maxTiles = 0;
    std::int32_t maxPolysPerTile = 0;
    std::uint32_t tileCount = 0;
    // Brings the fields before payloadSize to 56 bytes, so the 64-bit members that follow are
    // aligned without hidden padding and the header written to disk has no undefined bytes.
    std::uint32_t reserved = 0;
    std::uint64_t payloadSize = 0;
    std::uint64_t payloadChecksum = 0;
};
// load and store copy the header as raw bytes, which is defined only for trivially copyable types.
static_assert(std::is_trivially_copyable_v<Header>);

std::uint64_t checksum(const unsigned char* data, std::size_t size) {
    Hasher h;
    h.bytes(data, size);
    return h.result();
}

bool validTile(const unsigned char* data, std::size_t size) {
    if (size < sizeof(dtMeshHeader)) {
        return false;
    }
    // Copied out instead of cast in place, because a tile starts wherever the one before it ended
    // and may not be aligned for dtMeshHeader.
    dtMeshHeader header;
    std::memcpy(&header, data, sizeof header);
    return header.magic == DT_NAVMESH_MAGIC && header.version == DT_NAVMESH_VERSION;
}

/// What is wrong with a file's header for `key` and the payload after it, or empty.
std::string headerProblem(const Header& h, std::uint64_t key,
                          std::span<const unsigned char> payload) {
    if (h.magic != kMagic) {
        return "not a navigation mesh file";
    }
    // Checked before the remaining fields, since another format version may have laid them out
    // differently.
    if (h.formatVersion != kFormatVersion || h.detourVersion != DT_NAVMESH_VERSION) {
        return "written by another version";
    }
    if (h.key != key) {
        return "baked from other geometry";
    }
    if (h.payloadSize != payload.size()) {
        return "truncated or padded";
    }
    // Last because it reads the whole payload; the cheaper tests have already turned away files of
    // the wrong kind, key or length.
    if (checksum(payload.data(), payload.size()) != h.payloadChecksum) {
        return "damaged (checksum mismatch)";
    }
    return {};
}

/// Reads the tile table the header announces; what is wrong with it, or empty.
std::string readTiles(const Header& h, std::span<const unsigned char> payload,
                      NavMeshTiles& tiles) {
    tiles.origin = {h.origin[0], h.origin[1], h.origin[2]};
    tiles.tileWorldSize = h.tileWorldSize;
    tiles.maxTiles = h.maxTiles;
    tiles.maxPolysPerTile = h.maxPolysPerTile;
    std::size_t at = 0;
    for (std::uint32_t i = 0; i < h.tileCount; ++i) {
        std::uint32_t size = 0;
        // `at` never passes payload.size(), so the subtraction cannot wrap, while `at + size`
        // might with a huge size. For a 104-byte payload with one 100-byte tile, 4 bytes go to the
        // size, 100 remain, and `at` ends at 104.
        if (payload.size() - at < sizeof size) {
            return "tile table runs past the end";
        }
        std::memcpy(&size, payload.data() + at, sizeof size);
        at += sizeof size;
        if (payload.size() - at < size || !validTile(payload.data() + at, size)) {
            return "tile " + std::to_string(i) + " is damaged";
        }
        tiles.tiles.emplace_back(payload.data() + at, payload.data() + at + size);
        at += size;
    }
    // The table must use up the payload exactly, and the mesh must have room for each tile read.
    // `!(x > 0)` also refuses a NaN tile size, which `x <= 0` would let through.
    if (at != payload.size() || tiles.maxTiles < static_cast<int>(tiles.tiles.size()) ||
        tiles.maxPolysPerTile <= 0 || !(tiles.tileWorldSize > 0)) {
        return "inconsistent header";
    }
    return {};
}

} // namespace

std::uint64_t NavMeshCache::keyOf(const NavMeshGeometry& g, const NavMeshBakeSettings& s) {
    Hasher h;
    // With both versions in the key, raising either one also changes the file names. The order of
    // the calls below matters as much as the values, so reordering them gives every bake a new
    // key.
    h.value(kFormatVersion);
    h.value(static_cast<std::uint32_t>(DT_NAVMESH_VERSION));
    // Every setting that changes the result; the thread count does not.
    for (const float f :
         {s.cellSize, s.cellHeight, s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope,
          s.minRegionSize, s.mergeRegionSize, s.maxEdgeLength, s.maxSimplificationError,
          s.detailSampleDistance, s.detailSampleMaxError}) {
        h.value(f);
    }
    h.value(s.tileCells);
    h.list(g.vertices);
    h.list(g.walkableIndices);
    h.list(g.obstacleIndices);
    h.list(g.obstacleStarts);
    h.list(g.solidRanges);
    return h.result();
}

std::filesystem::path NavMeshCache::fileFor(std::uint64_t key) const {
    char name[32];
    // 16 hex digits, 8 characters of suffix and the terminator take 25 of the 32 bytes. Key 0x2a
    // gives 000000000000002a.navmesh.
    std::snprintf(name, sizeof name, "%016llx.navmesh", static_cast<unsigned long long>(key));
    return directory_ / name;
}

bool NavMeshCache::load(std::uint64_t key, NavMeshTiles& out, std::string& problem) const {
    problem.clear();
    if (!enabled()) {
        return false;
    }
    std::ifstream in(fileFor(key), std::ios::binary | std::ios::ate);
    if (!in) {
        return false;
    }
    std::vector<unsigned char> bytes(
        static_cast<std::size_t>(std::max<std::streamoff>(0, in.tellg())));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()))) {
        problem = "unreadable";
        return false;
    }
    Header h;
    if (bytes.size() < sizeof h) {
        problem = "shorter than its header";
        return false;
    }
    std::memcpy(&h, bytes.data(), sizeof h);
    const std::span<const unsigned char> payload(bytes.data() + sizeof h, bytes.size() - sizeof h);
    problem = headerProblem(h, key, payload);
    // Tiles are read into a local, so `out` stays untouched unless the whole file passes.
    NavMeshTiles tiles;
    if (problem.empty()) {
        problem = readTiles(h, payload, tiles);
    }
    if (!problem.empty()) {
        return false;
    }
    out = std::move(tiles);
    return true;
}

bool NavMeshCache::store(std::uint64_t key, const NavMeshTiles& tiles, std::string& problem) const {
    problem.clear();
    if (!enabled()) {
        return false;
    }
    std::vector<unsigned char> payload;
    for (const auto& tile : tiles.tiles) {
        const auto size = static_cast<std::uint32_t>(tile.size());
        const auto* p = reinterpret_cast<const unsigned char*>(&size);
        payload.insert(payload.end(), p, p + sizeof size);
        payload.insert(payload.end(), tile.begin(), tile.end());
    }
    Header h;
    h.key = key;
    h.origin[0] = tiles.origin.x;
    h.origin[1] = tiles.origin.y;
    h.origin[2] = tiles.origin.z;
    h.tileWorldSize = tiles.tileWorldSize;
    h.maxTiles = tiles.maxTiles;
    h.maxPolysPerTile = tiles.maxPolysPerTile;
    h.tileCount = static_cast<std::uint32_t>(tiles.tiles.size());
    h.payloadSize = payload.size();
    h.payloadChecksum = checksum(payload.data(), payload.size());

    // The result is not looked at here: if the directory cannot be made, opening the temporary
    // file in it fails and is reported below.
    std::error_code ec;
    std::filesystem::create_directories(directory_, ec);
    const std::filesystem::path file = fileFor(key);
    std::filesystem::path temporary = file;
    temporary += ".partial";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(payload.data()),
                  static_cast<std::streamsize>(payload.size()));
        if (!out) {
            problem = "cannot write " + temporary.string();
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        // The message is built before the clean-up, because remove overwrites `ec`.
        problem = "cannot move " + temporary.string() + " into place: " + ec.message();
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

} // namespace canopy

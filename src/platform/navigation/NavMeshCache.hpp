#pragma once
// Baked navigation meshes kept on disk, one file per distinct input: the file name and the
// header carry a hash of the geometry and the bake settings, and a file is only trusted
// when its header, size and checksum all agree. Depends on the builder's plain data.

#include "platform/navigation/NavMeshBuilder.hpp"

#include <cstdint>
#include <filesystem>
#include <string>

namespace canopy {

class NavMeshCache {
public:
    /// An empty directory turns the cache off: nothing is read or written.
    explicit NavMeshCache(std::filesystem::path directory) : directory_(std::move(directory)) {}

    bool enabled() const { return !directory_.empty(); }
    /// Identifies a bake: equal keys mean equal geometry, settings and mesh format.
    static std::uint64_t keyOf(const NavMeshGeometry& geometry,
                               const NavMeshBakeSettings& settings);
    std::filesystem::path fileFor(std::uint64_t key) const;

    /// The tiles stored under `key`; false when the file is missing, damaged or not for
    /// this key (`problem` says which, empty when there was simply no file).
    bool load(std::uint64_t key, NavMeshTiles& out, std::string& problem) const;
    /// Writes through a temporary file, so a crash never leaves a half-written cache entry.
    bool store(std::uint64_t key, const NavMeshTiles& tiles, std::string& problem) const;

private:
    std::filesystem::path directory_;
};

} // namespace canopy

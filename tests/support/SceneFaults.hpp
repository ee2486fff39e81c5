#pragma once
// Helpers for tests of refused scenes: write a faulty scene to the temporary folder, read
// it and return what the refusal said. The file is removed again whatever happened.
// GameSceneFaults.hpp does the same through a scenario in a game runtime.

#include "platform/data/AssetLibrary.hpp"
#include "platform/data/LoadError.hpp"
#include "platform/data/SceneDocument.hpp"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace canopy::test {

/// The error reading the scene `file` with the assets below `assetDir` raised; "" when it
/// loaded.
inline std::string sceneLoadError(const std::filesystem::path& file,
                                  const std::filesystem::path& assetDir) {
    AssetLibrary assets(assetDir);
    try {
        parseSceneFile(file, assets);
    } catch (const LoadError& e) {
        return e.what();
    }
    return "";
}

/// The temporary scene file "<prefix><process id>.json", which the errors name.
inline std::filesystem::path temporarySceneFile(const std::string& prefix) {
    return std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()) + ".json");
}

/// Writes `json` to temporarySceneFile(prefix) and returns sceneLoadError of it.
inline std::string sceneTextLoadError(const std::string& json, const std::string& prefix,
                                      const std::filesystem::path& assetDir) {
    const std::filesystem::path file = temporarySceneFile(prefix);
    std::ofstream(file) << json;
    std::string error = sceneLoadError(file, assetDir);
    std::filesystem::remove(file);
    return error;
}

} // namespace canopy::test

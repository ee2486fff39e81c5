#pragma once
// Loads the files of the asset folder once each and shares them: data assets
// ({"type": T, "fields": {...}}), templates ({"object": {...}}) and assets kept in a format
// of their own (a model's .glb), made by the type registered for the file's ending. Safe to
// call from the background scene loader while the main thread also loads.

#include "platform/data/Asset.hpp"
#include "platform/data/LoadError.hpp"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace canopy {

class Template;
struct TypeInfo;

class AssetLibrary {
public:
    /// Whether the runtime draws: a headless one never reads what only drawing needs
    /// (a model's meshes), only enough to refuse a broken file.
    enum class Reading { Headless, ForDrawing };

    explicit AssetLibrary(std::filesystem::path root, Reading reading = Reading::Headless)
        : root_(std::move(root)), reading_(reading) {}

    const std::filesystem::path& root() const { return root_; }
    bool readsDrawingData() const { return reading_ == Reading::ForDrawing; }
    /// The file of an asset path; raises LoadError for absolute paths and paths that would
    /// leave the asset folder.
    std::filesystem::path resolve(std::string_view path) const;

    /// The asset at `path`, loaded on first use; raises LoadError for a missing or bad file.
    std::shared_ptr<Asset> load(std::string_view path);
    template <class T> std::shared_ptr<T> get(std::string_view path) {
        auto typed = std::dynamic_pointer_cast<T>(load(path));
        if (!typed) {
            throw LoadError(std::string(path), "", "is not an asset of the expected type");
        }
        return typed;
    }
    std::shared_ptr<Template> loadTemplate(std::string_view path);

    /// Reads and parses a JSON file of the asset folder, raising LoadError when it is bad.
    static nlohmann::json readJson(const std::filesystem::path& file);
    /// Reads a whole regular file (never a pipe or a device), raising LoadError.
    static std::string readFileBytes(const std::filesystem::path& file);

private:
    std::shared_ptr<Asset> loadUncached(const std::string& path);
    std::shared_ptr<Asset> loadFileAsset(const std::string& path, const TypeInfo& type);

    std::filesystem::path root_;
    Reading reading_;
    std::recursive_mutex mutex_;
    std::map<std::string, std::shared_ptr<Asset>, std::less<>> cache_;
    std::set<std::string, std::less<>> loading_; // To report reference cycles.
};

} // namespace canopy

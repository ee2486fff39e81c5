#pragma once
// Loads the files of the asset folder once each and shares them: data assets
// ({"type": T, "fields": {...}}) and templates ({"object": {...}}). Safe to call from the
// background scene loader while the main thread also loads.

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

class AssetLibrary {
public:
    explicit AssetLibrary(std::filesystem::path root) : root_(std::move(root)) {}

    const std::filesystem::path& root() const { return root_; }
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

private:
    std::shared_ptr<Asset> loadUncached(const std::string& path);

    std::filesystem::path root_;
    std::recursive_mutex mutex_;
    std::map<std::string, std::shared_ptr<Asset>, std::less<>> cache_;
    std::set<std::string, std::less<>> loading_; // To report reference cycles.
};

} // namespace canopy

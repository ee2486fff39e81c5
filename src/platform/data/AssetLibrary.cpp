#include "platform/data/AssetLibrary.hpp"

#include "platform/data/SceneDocument.hpp"
#include "platform/data/Template.hpp"
#include "platform/registry/TypeRegistry.hpp"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace canopy {

using nlohmann::json;

std::filesystem::path AssetLibrary::resolve(std::string_view path) const {
    const std::filesystem::path relative(path);
    if (path.empty() || relative.is_absolute()) {
        throw LoadError(std::string(path), "", "asset paths are relative to the asset folder");
    }
    const std::filesystem::path normal = relative.lexically_normal();
    if (normal.empty() || *normal.begin() == "..") {
        throw LoadError(std::string(path), "", "asset path leaves the asset folder");
    }
    return root_ / normal;
}

json AssetLibrary::readJson(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw LoadError(file.string(), "", "cannot be read");
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        return json::parse(text.str());
    } catch (const json::parse_error& e) {
        throw LoadError(file.string(), "", std::string("is not valid JSON: ") + e.what());
    }
}

std::shared_ptr<Asset> AssetLibrary::load(std::string_view path) {
    std::lock_guard lock(mutex_);
    if (const auto it = cache_.find(path); it != cache_.end()) {
        return it->second;
    }
    const std::string key(path);
    if (loading_.contains(key)) {
        throw LoadError(key, "", "refers to itself through its asset references");
    }
    loading_.insert(key);
    std::shared_ptr<Asset> asset;
    try {
        asset = loadUncached(key);
    } catch (...) {
        loading_.erase(key);
        throw;
    }
    loading_.erase(key);
    cache_.emplace(key, asset);
    return asset;
}

std::shared_ptr<Template> AssetLibrary::loadTemplate(std::string_view path) {
    return get<Template>(path);
}

std::shared_ptr<Asset> AssetLibrary::loadUncached(const std::string& path) {
    const std::filesystem::path file = resolve(path);
    const json doc = readJson(file);
    if (!doc.is_object()) {
        throw LoadError(path, "", "an asset file holds a JSON object");
    }
    if (doc.contains("object")) {
        auto t = std::make_shared<Template>();
        t->spec_ = parseTemplateFile(file, *this);
        t->path_ = path;
        t->type_ = TypeRegistry::global().find<Template>();
        return t;
    }
    if (!doc.contains("type") || !doc["type"].is_string()) {
        throw LoadError(path, "", "an asset file names its \"type\"");
    }
    for (const auto& [key, value] : doc.items()) {
        if (key != "type" && key != "fields") {
            throw LoadError(path, "", "unknown key \"" + key + "\"");
        }
    }
    const std::string typeName = doc["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::global().find(typeName);
    if (!type || type->category != TypeCategory::Asset) {
        throw LoadError(path, "", "unknown asset type \"" + typeName + "\"");
    }
    std::shared_ptr<Asset> asset = type->makeAsset();
    asset->path_ = path;
    asset->type_ = type;
    if (doc.contains("fields")) {
        readAssetFields(*asset, *type, doc["fields"], path, *this);
    }
    asset->onLoaded();
    return asset;
}

} // namespace canopy

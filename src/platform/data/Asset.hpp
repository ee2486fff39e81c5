#pragma once
// Data assets: things that live in the project's asset folder rather than in a scene (the
// level configuration, audio clips, animation controllers, templates). A component field
// holds one as AssetRef<T>; the asset library loads each file once and shares it.

#include "platform/core/Ref.hpp"

#include <filesystem>
#include <memory>
#include <string>

namespace canopy {

struct TypeInfo;
class AssetLibrary;

class Asset : public Trackable {
public:
    ~Asset() override = default;

    /// The file's path relative to the asset folder, as scene files name it.
    const std::string& path() const { return path_; }
    const TypeInfo* type() const { return type_; }

    /// Runs once the asset's fields have been read from its file; a throw of LoadError here
    /// reports a bad value that the field types alone cannot catch.
    virtual void onLoaded() {}

    /// For a type read from files of its own format (TypeBuilder::readsFilesEnding): reads
    /// `file`, raising LoadError when it is bad. `library` tells whether the runtime draws.
    virtual void readFile(const std::filesystem::path& file, const AssetLibrary& library);

private:
    friend class AssetLibrary;
    std::string path_;
    const TypeInfo* type_ = nullptr;
};

template <class T> using AssetRef = std::shared_ptr<T>;

} // namespace canopy

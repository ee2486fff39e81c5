#pragma once
// A model file of the asset folder (`models/NAME.glb`, binary glTF 2.0), named by a
// Renderer's `model` field. Every runtime checks the file's container and description when
// it loads, so a missing or broken model fails the load naming the file and the object; only
// a runtime that draws reads its meshes (ModelData), once, for the renderer's backend.

#include "platform/data/Asset.hpp"
#include "platform/render/ModelData.hpp"

#include <memory>

namespace canopy {

template <class T> class TypeBuilder;

class Model : public Asset {
public:
    static void describe(TypeBuilder<Model>& t);

    void readFile(const std::filesystem::path& file, const AssetLibrary& library) override;

    /// The meshes, materials and node tree; null in a runtime that does not draw.
    const ModelData* data() const { return data_.get(); }
    /// How many meshes the file describes (known in every runtime).
    int meshCount() const { return meshCount_; }

private:
    std::shared_ptr<const ModelData> data_;
    int meshCount_ = 0;
};

} // namespace canopy

/*
 * Loads a model asset in two steps: the container check that yields the mesh count, then, where
 * the library reads drawing data, the full meshes.
 */
#include "platform/render/Model.hpp"

#include "platform/data/AssetLibrary.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/render/GlbFile.hpp"
#include "platform/render/ModelReader.hpp"

#include <nlohmann/json.hpp>

namespace canopy {

void Model::describe(TypeBuilder<Model>& t) {
    t.readsFilesEnding(".glb");
}
namespace {
const TypeRegistration<Model> registration("Model");
} // namespace

void Model::readFile(const std::filesystem::path& file, const AssetLibrary& library) {
    try {
        const nlohmann::json description = readGlbDescription(file);
        // Indexing a const JSON object needs the key to exist, which readGlbDescription has
        // checked.
        meshCount_ = static_cast<int>(description["meshes"].size());
        if (library.readsDrawingData()) {
            // The bytes need to live only through readModel, since ModelData holds its own copies.
            const std::string bytes = AssetLibrary::readFileBytes(file);
            data_ = std::make_shared<const ModelData>(
                readModel({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}));
        }
    } catch (const ModelError& e) {
        // Adds the asset's path to the message; exceptions of other types pass through as they
        // are.
        throw LoadError(path(), "", e.what());
    }
}

} // namespace canopy

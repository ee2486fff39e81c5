// Template files: loaded on their own through the asset library, and placed as an instance
// in a scene, where the instance's own keys and overrides are read over them.

#include "fuzz/FuzzChecks.hpp"
#include "fuzz/FuzzSupport.hpp"
#include "platform/data/AssetLibrary.hpp"
#include "platform/data/LoadError.hpp"
#include "platform/data/SceneDocument.hpp"
#include "platform/data/Template.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& scratch = canopy::fuzz::ScratchAssets::instance();
    static const auto scene =
        scratch.write("fuzz-instance.json",
                      R"({"objects": [{"template": "fuzz-template.json", "name": "Placed",
                         "position": [1, 2, 3]}]})");
    scratch.write("fuzz-template.json", data, size);
    {
        canopy::AssetLibrary assets(scratch.root());
        try {
            assets.loadTemplate("fuzz-template.json");
        } catch (const canopy::LoadError& e) {
            canopy::fuzz::checkNamesTheFile(e);
        }
    }
    canopy::AssetLibrary assets(scratch.root());
    try {
        canopy::parseSceneFile(scene, assets);
    } catch (const canopy::LoadError& e) {
        canopy::fuzz::checkNamesTheFile(e);
    }
    return 0;
}

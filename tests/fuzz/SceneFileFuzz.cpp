// Scene files, read and checked through the type registry as a real load reads them. A
// finding is anything but a load error: a crash, a sanitizer report, another exception.

#include "fuzz/FuzzChecks.hpp"
#include "fuzz/FuzzSupport.hpp"
#include "platform/data/AssetLibrary.hpp"
#include "platform/data/LoadError.hpp"
#include "platform/data/SceneDocument.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& scratch = canopy::fuzz::ScratchAssets::instance();
    const auto file = scratch.write("fuzz-scene.json", data, size);
    canopy::AssetLibrary assets(scratch.root());
    try {
        canopy::parseSceneFile(file, assets);
    } catch (const canopy::LoadError& e) {
        canopy::fuzz::checkNamesTheFile(e);
    }
    return 0;
}

// Data assets: any registered asset type through the asset library (the level configuration
// among them), and the advertising configuration through its own reader.

#include "fuzz/FuzzChecks.hpp"
#include "fuzz/FuzzSupport.hpp"
#include "platform/ads/AdConfig.hpp"
#include "platform/data/AssetLibrary.hpp"
#include "platform/data/LoadError.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& scratch = canopy::fuzz::ScratchAssets::instance();
    scratch.write("fuzz-asset.json", data, size);
    {
        canopy::AssetLibrary assets(scratch.root());
        try {
            assets.load("fuzz-asset.json");
        } catch (const canopy::LoadError& e) {
            canopy::fuzz::checkNamesTheFile(e);
        }
    }
    canopy::AssetLibrary assets(scratch.root());
    try {
        canopy::AdConfig::load(assets, "fuzz-asset.json");
    } catch (const canopy::LoadError& e) {
        canopy::fuzz::checkNamesTheFile(e);
    }
    return 0;
}

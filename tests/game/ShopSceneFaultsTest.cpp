// The shop's and the drive scene's references are required: a shipped scene with one of
// them left empty is refused at load with one error naming the file, the object path and
// Type.field, rather than met by a crash in play.

#include "support/SceneFaults.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace canopy::test {
namespace {

using nlohmann::json;

// Takes one path segment per level: "Hub/Shop/Vehicles" finds Hub here, then looks for
// "Shop/Vehicles" among its children. The first sibling with a matching name decides the result.
// The pointer refers into the given JSON, so edits through it change the caller's document.
json* findObject(json& objects, const std::string& path) {
    const auto slash = path.find('/');
    const std::string name = path.substr(0, slash);
    for (json& o : objects) {
        if (o.value("name", "") == name) {
            if (slash == std::string::npos) {
                return &o;
            }
            return o.contains("children") ? findObject(o["children"], path.substr(slash + 1))
                                          : nullptr;
        }
    }
    return nullptr;
}

/// The shipped scene with one field of one component emptied (an element, for a list).
std::string loadErrorWithout(const std::string& scene, const std::string& object,
                             const std::string& type, const std::string& field, int element) {
    const std::filesystem::path assetDir = CANOPY_ASSET_DIR;
    json doc = json::parse(std::ifstream(assetDir / "scenes" / (scene + ".json")));
    json* o = findObject(doc["objects"], object);
    if (!o) {
        // This text lacks the file prefix the test looks for, so a wrong path in a case fails
        // there and shows this message.
        return "no object " + object;
    }
    for (json& c : (*o)["components"]) {
        if (c["type"] == type) {
            // A negative element empties the whole field; otherwise one list entry becomes null
            // and the list keeps its length. Element 2 of "wheels" empties the third wheel only.
            json& value = c["fields"][field];
            (element < 0 ? value : value[static_cast<std::size_t>(element)]) = nullptr;
        }
    }
    // The damaged scene is passed on as text, so the shipped file stays untouched.
    return sceneTextLoadError(doc.dump(), "canopy-shop-fault-", assetDir);
}

TEST(ShopSceneFaults, AnEmptyRequiredReferenceIsRefusedNamingFileObjectAndField) {
    struct Case {
        const char* scene;
        const char* object;
        const char* type;
        const char* field;
        int element = -1;
    };
    // Object, type and field names must match the scene files letter for letter, odd spellings
    // included. Rows without a fifth value keep element at -1.
    const Case cases[] = {
        {"AllScenes", "ItemShop", "ObjectLockManager", "outOfCash"},
        {"AllScenes", "ItemShop", "ObjectLockManager", "buyBTN3"},
        {"AllScenes", "ItemShop", "ObjectLockManager", "plyerCash"},
        {"AllScenes", "Hub/Shop/Vehicles", "SelectionManager", "vehicles", 1},
        {"AllScenes", "Hub/Shop/Vehicles", "SelectionManager", "ShopScene"},
        {"shop", "Shop", "vehicleLockManager", "truckHolder"},
        {"shop", "Shop", "vehicleLockManager", "priceBTN4"},
        {"drive", "Drive", "TruckSwitchManager", "p1"},
        {"drive", "Drive", "TruckSwitchManager", "CarCam"},
        {"drive", "Drive", "TruckSwitchManager", "tlit"},
        {"drive", "Vehicles/Buggy", "RaycastVehicle", "wheels", 2},
    };
    for (const Case& c : cases) {
        const std::string error = loadErrorWithout(c.scene, c.object, c.type, c.field, c.element);
        SCOPED_TRACE(std::string(c.scene) + " " + c.object + " " + c.type + "." + c.field);
        EXPECT_NE(error.find("canopy-shop-fault-"), std::string::npos) << error;
        EXPECT_NE(error.find(c.object), std::string::npos) << error;
        EXPECT_NE(error.find(std::string(c.type) + "." + c.field), std::string::npos) << error;
    }
}

TEST(ShopSceneFaults, AStrutWithoutItsWheelIsRefusedInTheTemplate) {
    const std::filesystem::path assetDir = CANOPY_ASSET_DIR;
    json doc = json::parse(std::ifstream(assetDir / "templates/vehicles/suspension.json"));
    // The strut is found by position: second child, second component. Reordering the template
    // would damage something else, which the checks on the error's path and field would show.
    doc["object"]["children"][1]["components"][1]["fields"]["wheel"] = nullptr;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("canopy-strut-" + std::to_string(getpid()));
    // A small asset folder is built here with the damaged template, two models and a scene.
    // copy_file throws if its target exists, so the folder must be new; the process id in its name
    // keeps parallel runs apart.
    std::filesystem::create_directories(dir / "templates");
    std::filesystem::create_directories(dir / "models");
    std::ofstream(dir / "templates/strut.json") << doc.dump();
    for (const char* model : {"models/wheel.glb", "models/strut.glb"}) {
        std::filesystem::copy_file(assetDir / model, dir / model);
    }
    // The scene names its instance "Corner", which is why the error's object path begins with that
    // and not with the template's own name.
    std::ofstream(dir / "scene.json")
        << R"({"objects": [{"template": "templates/strut.json", "name": "Corner"}]})";
    const std::string error = sceneLoadError(dir / "scene.json", dir);
    // The error is already held as a string, so the folder can go before the checks.
    std::filesystem::remove_all(dir);
    EXPECT_NE(error.find("Corner/Strut"), std::string::npos) << error;
    EXPECT_NE(error.find("KestreleSuspension.wheel"), std::string::npos) << error;
}

} // namespace
} // namespace canopy::test

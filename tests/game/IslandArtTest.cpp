// The island's art holds to the levels' rules: the terrain stays at height 0 over the south
// half of the ground, at every place of a level and on the way between any two of them; no
// plant stands on a level's place or in the river's water; and the jungle has no collider,
// so nothing of it changes how the game plays.

#include "platform/data/AssetLibrary.hpp"
#include "platform/render/VegetationData.hpp"
#include "platform/terrain/TerrainData.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace canopy {
namespace {

using json = nlohmann::json;

constexpr float kFlat = 0.05f;

struct Place {
    std::string path;
    float x, z;
};

json gameplayScene() {
    std::ifstream in(std::string(CANOPY_ASSET_DIR) + "/scenes/gameplay.json");
    return json::parse(in);
}

const json& root(const json& scene, const std::string& name) {
    for (const json& o : scene["objects"]) {
        if (o["name"] == name) {
            return o;
        }
    }
    throw std::runtime_error("no " + name);
}

/// Every object under `entry` with its world x and z (the levels' groups are unrotated).
void collect(const json& entry, const std::string& path, float x, float z,
             std::vector<Place>& out) {
    if (entry.contains("position")) {
        x += entry["position"][0].get<float>();
        z += entry["position"][2].get<float>();
    }
    out.push_back({path, x, z});
    for (const char* key : {"children"}) {
        if (entry.contains(key)) {
            for (const json& child : entry[key]) {
                collect(child, path + "/" + child["name"].get<std::string>(), x, z, out);
            }
        }
    }
    if (entry.contains("childrenUnder")) {
        for (const auto& [under, list] : entry["childrenUnder"].items()) {
            for (const json& child : list) {
                collect(child, path + "/" + under + "/" + child["name"].get<std::string>(), x, z,
                        out);
            }
        }
    }
}

/// Each level's places: its spawn and every object of its group.
std::vector<std::vector<Place>> levelPlaces() {
    const json scene = gameplayScene();
    std::vector<std::vector<Place>> levels;
    const json& spawns = root(scene, "Spawns")["children"];
    const json& groups = root(scene, "Levels")["children"];
    for (std::size_t n = 0; n < groups.size(); ++n) {
        std::vector<Place> places;
        const json& spawn = spawns[n];
        places.push_back({"Spawns/" + spawn["name"].get<std::string>(),
                          spawn["position"][0].get<float>(), spawn["position"][2].get<float>()});
        collect(groups[n], "Levels/" + groups[n]["name"].get<std::string>(), 0, 0, places);
        places.erase(places.begin() + 1); // The group itself, at the origin.
        levels.push_back(places);
    }
    return levels;
}

class IslandArt : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        AssetLibrary assets(CANOPY_ASSET_DIR, AssetLibrary::Reading::ForDrawing);
        terrain = new HeightField(assets.get<TerrainData>("terrain/island.terrain")->heights());
        planting = assets.get<VegetationData>("terrain/island.vegetation");
    }
    static void TearDownTestSuite() {
        delete terrain;
        planting.reset();
    }
    static inline HeightField* terrain = nullptr;
    static inline std::shared_ptr<VegetationData> planting;
};

TEST_F(IslandArt, TheSouthHalfOfTheGroundIsFlat) {
    int off = 0;
    for (float x = -200; x <= 200; x += 2.5f) {
        for (float z = -200; z <= 0; z += 2.5f) {
            off += std::abs(terrain->height(x, z)) > kFlat;
        }
    }
    EXPECT_EQ(off, 0);
}

TEST_F(IslandArt, EveryPlaceOfALevelAndTheWaysBetweenThemAreFlat) {
    for (const std::vector<Place>& level : levelPlaces()) {
        for (const Place& a : level) {
            EXPECT_LE(std::abs(terrain->height(a.x, a.z)), kFlat) << a.path;
            for (const Place& b : level) {
                for (float t = 0; t <= 1; t += 0.02f) {
                    const float x = a.x + (b.x - a.x) * t, z = a.z + (b.z - a.z) * t;
                    ASSERT_LE(std::abs(terrain->height(x, z)), kFlat)
                        << "between " << a.path << " and " << b.path << " at " << x << ", " << z;
                }
            }
        }
    }
}

TEST_F(IslandArt, NoPlantStandsOnALevelsPlaceOrInTheRiver) {
    // The species of the planting's first three kinds are trees; the others are low plants.
    constexpr std::uint16_t kTrees = 3;
    ASSERT_GT(planting->plants().size(), 5000u) << "a jungle, not a garden";
    int onPlaces = 0, inWater = 0;
    for (const std::vector<Place>& level : levelPlaces()) {
        for (const Place& p : level) {
            for (const Plant& plant : planting->plants()) {
                const float d = std::hypot(plant.position.x - p.x, plant.position.z - p.z);
                onPlaces += d < (plant.species < kTrees ? 9.0f : 2.5f);
            }
        }
    }
    for (const Plant& plant : planting->plants()) {
        // The river's swimming zones: z 65 to 75, x -105 to 105.
        inWater += std::abs(plant.position.z - 70) < 5 && std::abs(plant.position.x) < 105;
    }
    EXPECT_EQ(onPlaces, 0);
    EXPECT_EQ(inWater, 0);
}

TEST_F(IslandArt, TheJungleHasNoCollider) {
    const json jungle = root(gameplayScene(), "Jungle");
    EXPECT_FALSE(jungle.contains("children"));
    for (const json& c : jungle["components"]) {
        EXPECT_EQ(c["type"], "Vegetation");
    }
}

} // namespace
} // namespace canopy

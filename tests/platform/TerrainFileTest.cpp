// The terrain's files: the height field and its samples between the grid points, the
// planting file read whole or only checked, the faults of both, and the terrain as ground.

#include "platform/data/AssetLibrary.hpp"
#include "platform/data/LoadError.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/TerrainCollider.hpp"
#include "platform/render/VegetationData.hpp"
#include "platform/terrain/TerrainData.hpp"
#include "support/FileBytes.hpp"
#include "support/GlbBytes.hpp"
#include "support/TestRuntime.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include <unistd.h>

namespace canopy::test {
namespace {

namespace fs = std::filesystem;

/// A 3 x 3 terrain 10 m apart from (-10, -10): 0 round the edge, `middle` metres in the
/// middle (heights in millimetres from the step 1000, so 0 m is exact).
std::string terrainBytes(float middle, std::uint32_t samples = 3) {
    // The header fills 32 bytes: the tag at 0, the version at 4, the sample count at 8, the
    // spacing at 12, the two origin floats at 16 and 20, the step in metres at 24 and the code of
    // height zero at 28. Two bytes per sample follow, so a 3 x 3 file is 50 bytes long. The fault
    // cases below patch these offsets by hand, so a change of layout must reach them too.
    std::string out = "CNTR";
    appendWord(out, 1);
    appendWord(out, samples);
    const float header[] = {10.0f, -10.0f, -10.0f, 0.001f};
    for (const float f : header) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        appendWord(out, bits);
    }
    appendWord(out, 1000);
    for (std::uint32_t i = 0; i < samples * samples; ++i) {
        // Index 4 is the middle only of a 3 x 3 grid; a one-sample file never reaches it and
        // ignores `middle`. For 4 m the code is 1000 + 4000 = 5000, and 16 bits hold no middle
        // above about 64.5 m.
        const auto code = static_cast<std::uint16_t>(i == 4 ? 1000 + middle * 1000 : 1000);
        out.push_back(static_cast<char>(code & 0xff));
        out.push_back(static_cast<char>(code >> 8));
    }
    return out;
}

HeightField parsed(const std::string& bytes) {
    return TerrainData::parse({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

TEST(HeightField, SamplesBetweenTheGridAndKeepsToItsEdges) {
    const HeightField f = parsed(terrainBytes(4));
    EXPECT_EQ(f.samples, 3);
    EXPECT_FLOAT_EQ(f.size(), 20);
    EXPECT_EQ(f.height(-10, -10), 0.0f) << "height 0 is exact";
    EXPECT_FLOAT_EQ(f.height(0, 0), 4);
    // At x = 5 the point lies midway between the middle sample, 4 m, and the edge sample at x =
    // 10, 0 m.
    EXPECT_FLOAT_EQ(f.height(5, 0), 2) << "halfway to the edge";
    EXPECT_FLOAT_EQ(f.height(0, -5), 2);
    EXPECT_EQ(f.height(-40, 0), 0.0f) << "beyond the grid, its edge";
    // West of the middle the ground climbs 4 m over 10 m, a slope of 0.4. The normal is then about
    // (-0.37, 0.93, 0), which just clears the 0.9 asked of y.
    const Vector3 n = f.normal(-5, 0);
    EXPECT_GT(n.y, 0.9f);
    EXPECT_LT(n.x, 0) << "leans away from the rise";
}

TEST(HeightField, RefusesFilesThatAreNotTerrains) {
    const std::string good = terrainBytes(1);
    const struct {
        const char* what;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"not a terrain", std::string(40, 'x'), "not a terrain"},
        {"version 2",
         [&] {
             // Each patched case works on a copy, so `good` stays valid for the cases built after
             // it. Byte 4 is the low byte of the version word.
             std::string b = good;
             b[4] = 2;
             return b;
         }(),
         "version"},
        {"one sample", terrainBytes(0, 1), "header"},
        {"cut short", good.substr(0, good.size() - 2), "bytes where"},
        {"no spacing",
         [&] {
             std::string b = good;
             std::memset(&b[12], 0, 4);
             return b;
         }(),
         "header"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            parsed(c.bytes);
            // Reached only when the parser accepts the bytes. A fault that is not a
            // std::runtime_error escapes the handler and fails the test as well.
            ADD_FAILURE() << "parsed";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

std::string plantingBytes(std::uint32_t species, const std::vector<std::uint16_t>& kinds) {
    std::string out = "CNVG";
    appendWord(out, 1);
    appendWord(out, species);
    appendWord(out, static_cast<std::uint32_t>(kinds.size()));
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        // A record takes 20 bytes: four 16-bit values, then three floats of position. The turn
        // 16384 is a quarter of 65536 and reads back as 90 degrees; 4096 reads back as scale 1.
        appendValues<std::uint16_t>(out,
                                    {kinds[i], 16384, 4096, static_cast<std::uint16_t>(i * 1000)});
        appendValues<float>(out, {static_cast<float>(i), 0.5f, -static_cast<float>(i)});
    }
    return out;
}

class TerrainAssets : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder,
        // which TearDown deletes whole.
        dir = fs::temp_directory_path() / ("canopy-terrain-" + std::to_string(::getpid()));
        fs::create_directories(dir / "terrain");
        writeBytes(dir / "terrain/hill.terrain", terrainBytes(4));
        writeBytes(dir / "terrain/grove.vegetation", plantingBytes(2, {0, 1, 1}));
        // One species is declared, so 0 is the only valid kind and the second plant's 1 is out of
        // range.
        writeBytes(dir / "terrain/wrong.vegetation", plantingBytes(1, {0, 1}));
        // Two plants need 16 + 2 * 20 = 56 bytes; cutting at 30 ends the file inside the first
        // record while the header still counts two.
        writeBytes(dir / "terrain/short.vegetation", plantingBytes(2, {0, 1}).substr(0, 30));
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
};

TEST_F(TerrainAssets, APlantingIsReadWholeOnlyWhereTheRuntimeDraws) {
    AssetLibrary drawing(dir, AssetLibrary::Reading::ForDrawing);
    const auto grove = drawing.get<VegetationData>("terrain/grove.vegetation");
    ASSERT_EQ(grove->plants().size(), 3u);
    EXPECT_EQ(grove->plants()[2].species, 1);
    EXPECT_FLOAT_EQ(grove->plants()[2].yawDegrees, 90);
    EXPECT_FLOAT_EQ(grove->plants()[2].scale, 1);
    EXPECT_EQ(grove->plants()[2].position, (Vector3{2, 0.5f, -2}));
    AssetLibrary headless(dir, AssetLibrary::Reading::Headless);
    const auto counted = headless.get<VegetationData>("terrain/grove.vegetation");
    EXPECT_EQ(counted->plantCount(), 3);
    // The headless library still answers the count, but code that walks plants() finds nothing
    // there.
    EXPECT_TRUE(counted->plants().empty());
    EXPECT_THROW(drawing.load("terrain/wrong.vegetation"), LoadError) << "a species it lacks";
    EXPECT_THROW(headless.load("terrain/short.vegetation"), LoadError) << "fewer than it counts";
}

TEST_F(TerrainAssets, TheReliefIsSolidGroundAndTheFlatLeftToItsBox) {
    RuntimeOptions options = quietOptions();
    options.assetDir = dir;
    Runtime rt(options);
    rt.addService(std::make_unique<PhysicsWorld>(rt));
    const auto terrain = rt.assets().get<TerrainData>("terrain/hill.terrain");
    SceneObject& ground = rt.createObject("Ground");
    ground.setActive(false); // Its fields are set before its first activation builds it.
    auto& collider = ground.addComponent<TerrainCollider>();
    // Fields are set by name through the registered type. The terrain goes in as a pointer to its
    // base, Asset, and a refused value would only return false, hence the assertions.
    ASSERT_TRUE(
        collider.type().field("terrain")->set(&collider, Value(std::shared_ptr<Asset>(terrain))));
    ASSERT_TRUE(collider.type().field("leaveFlat")->set(&collider, Value(true)));
    ASSERT_TRUE(collider.type().field("walkableWithin")->set(&collider, Value(Vector2{5, 20})));
    ground.setActive(true);
    rt.frame(kFrame);
    // Four cells of two triangles with three indices each make 24. All four share the raised
    // middle sample, so leaveFlat drops none of them.
    EXPECT_EQ(collider.validTriangles().size(), 4u * 2 * 3) << "every cell touches the hill";
    PhysicsWorld& physics = rt.service<PhysicsWorld>();
    const auto top = physics.raycast(Vector3{0, 50, 0}, Vector3::down());
    ASSERT_TRUE(top);
    EXPECT_NEAR(top->point.y, 4, 1e-3);
    // Each cell is two triangles split along its +x +z diagonal, as the terrain is drawn.
    const auto slope = physics.raycast(Vector3{7.5f, 50, 2.5f}, Vector3::down());
    ASSERT_TRUE(slope);
    EXPECT_NEAR(slope->point.y, 1, 1e-3);
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    // The cells span x from -10 to 0 and from 0 to 10, so each one reaches past the limit of 5.
    collider.appendWorldTriangles(vertices, indices);
    EXPECT_EQ(indices.size(), 0u) << "no cell lies wholly within 5 m along x";
    for (const Vector3& v : vertices) {
        EXPECT_LE(std::abs(v.x), 5) << "and only the vertices of the kept triangles are handed on";
    }
}

} // namespace
} // namespace canopy::test

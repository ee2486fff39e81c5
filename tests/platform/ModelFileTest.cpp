// Model files: a binary glTF read into the scene's axes, the faults of a broken or foreign
// file, what a runtime that does not draw reads of one, and the game's own models.

#include "platform/data/AssetLibrary.hpp"
#include "platform/data/LoadError.hpp"
#include "platform/data/SceneDocument.hpp"
#include "platform/render/GlbFile.hpp"
#include "platform/render/Model.hpp"
#include "platform/render/ModelReader.hpp"
#include "support/FileBytes.hpp"
#include "support/GlbBytes.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>

#include <unistd.h>

namespace canopy::test {
namespace {

namespace fs = std::filesystem;

// Builds small binary glTF files in memory, damages them in chosen ways, and checks what the
// readers return or which ModelError they raise. Two readings of the same bytes are set against
// each other: modelOf makes the full read, while describeBytes goes through readGlbDescription and
// leaves the deeper faults unfound. The asset library tests write such files to a temporary
// directory and load them through AssetLibrary, directly or named by a scene. The last test reads
// the models of the asset directory and bounds their triangle counts.
ModelData modelOf(const std::string& glb) {
    return readModel({reinterpret_cast<const std::uint8_t*>(glb.data()), glb.size()});
}

// Gives the reader a callback over the string in place of a file. An offset beyond the end yields
// an empty string, where substr would throw, and a range that runs over the end comes back shorter
// than asked.
nlohmann::json describeBytes(const std::string& glb) {
    return readGlbDescription(glb.size(), [&glb](std::uint64_t at, std::size_t n) {
        return at >= glb.size() ? std::string() : glb.substr(at, n);
    });
}

TEST(ModelReader, ReadsATriangleIntoTheScenesAxes) {
    const ModelData m = modelOf(glbBytes(triangleDescription(), triangleBuffer()));
    ASSERT_EQ(m.meshes.size(), 1u);
    const ModelPrimitive& p = m.meshes[0].primitives[0];
    ASSERT_EQ(p.vertices.size(), 3u);
    // The file is right-handed: its x is the scene's -x, and each triangle turns the other way.
    EXPECT_EQ(p.vertices[0].position, (Vector3{-1, 0, 0}));
    EXPECT_EQ(p.vertices[2].position, (Vector3{0, 0, 2}));
    // Negating one axis mirrors the triangle and so reverses its winding. Swapping the last two
    // corners turns it back, which is why 0, 2, 1 is expected.
    EXPECT_EQ(p.indices, (std::vector<std::uint32_t>{0, 2, 1}));
    EXPECT_NEAR(p.vertices[1].normal.x, -0.6f, 1e-6f);
    EXPECT_NEAR(p.vertices[1].normal.z, 0.8f, 1e-6f);
    EXPECT_EQ(p.vertices[2].color, (Color{0, 0, 1, 0.5f}));
    EXPECT_FLOAT_EQ(p.vertices[1].sway, 0.5f);
    ASSERT_EQ(m.materials.size(), 1u);
    EXPECT_EQ(m.materials[0].baseColor, (Color{0.5f, 0.25f, 1, 1}));
    EXPECT_EQ(m.materials[0].surface, SurfaceKind::Lit);
    // A node's translation has its x negated like the vertices; if the two differed, the mesh
    // would be mirrored but stand on the wrong side.
    EXPECT_EQ(m.nodes[0].translation, (Vector3{-2, 0, 0}));
    EXPECT_EQ(m.roots, (std::vector<int>{0}));
    EXPECT_EQ(m.farRoots, (std::vector<int>{1})) << "the scene named LOD1 is the far level";
}

// Each case adds one fragment to the same material. The water case shows that the surface named in
// extras wins over BLEND, which alone means Translucent; being double-sided does not change the
// kind.
TEST(ModelReader, MaterialsNameHowTheyAreDrawn) {
    const struct {
        const char* extra;
        SurfaceKind surface;
    } cases[] = {
        {R"(,"emissiveFactor":[1,0.5,0])", SurfaceKind::Glowing},
        {R"(,"alphaMode":"BLEND")", SurfaceKind::Translucent},
        {R"(,"alphaMode":"BLEND","extras":{"surface":"water"})", SurfaceKind::Water},
        {R"(,"doubleSided":true)", SurfaceKind::Lit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extra);
        const ModelData m =
            modelOf(glbBytes(triangleDescription("", "", c.extra), triangleBuffer()));
        EXPECT_EQ(m.materials[0].surface, c.surface);
    }
    // The emissive factor replaces the base colour: the same material without it reads as 0.5,
    // 0.25, 1 in the triangle test, and here as 1, 0.5, 0.
    const ModelData glow = modelOf(
        glbBytes(triangleDescription("", "", R"(,"emissiveFactor":[1,0.5,0])"), triangleBuffer()));
    EXPECT_EQ(glow.materials[0].baseColor, (Color{1, 0.5f, 0, 1})) << "a glow draws its emission";
}

/// A fault of the file and what its message names.
struct Fault {
    const char* what;
    // A function, so that a case's bytes are built when the test reaches it, under that case's
    // trace.
    std::function<std::string()> bytes;
    // Matched as a part of the error text, so the wording around it may change.
    const char* message;
    bool description; // Found by the check every runtime makes, not only by the full read.
};

std::string withDescription(const std::string& json) {
    return glbBytes(json, triangleBuffer());
}

// Changes the first match only. The text must contain `from`: otherwise find gives npos and
// replace throws std::out_of_range, so a case whose pattern has gone stale fails instead of
// testing an undamaged file.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

// Every entry carries one damage, so the expected message can be tied to it. The functions run
// after this one has returned, hence `good` is captured by copy; a reference would dangle.
std::vector<Fault> faults() {
    const std::string good = triangleDescription();
    return {
        {"too short", [] { return std::string("glTF"); }, "too short", true},
        {"not a glb", [] { return std::string(64, 'x'); }, "not a binary glTF", true},
        {"version 1",
         [good] {
             // The explicit length 4 keeps the zero bytes of the literals. The first match is the
             // version field, which follows the four magic bytes of the header.
             return replaced(withDescription(good), std::string("\x02\0\0\0", 4),
                             std::string("\x01\0\0\0", 4));
         },
         "version 1", true},
        {"truncated",
         [good] {
             // The header still declares the full length, which is now 10 bytes more than the file
             // holds.
             const std::string b = withDescription(good);
             return b.substr(0, b.size() - 10);
         },
         "declares", true},
        {"broken description", [] { return glbBytes("{\"asset\": ", ""); }, "not valid JSON", true},
        {"glTF 1.0", [good] { return withDescription(replaced(good, "\"2.0\"", "\"1.0\"")); },
         "glTF 2.0", true},
        {"no mesh", [] { return glbBytes(R"({"asset":{"version":"2.0"},"meshes":[]})", ""); },
         "no mesh", true},
        {"too many vertices",
         [good] {
             // The search text runs on to "min" so that it picks the accessor with bounds and not
             // another one with a count of 3. The buffer still holds three vertices' worth of
             // data.
             return withDescription(replaced(good, "\"count\":3,\"type\":\"VEC3\",\"min\"",
                                             "\"count\":30,\"type\":\"VEC3\",\"min\""));
         },
         "reaches outside its buffer", false},
        {"index beyond the vertices",
         [] {
             std::string b = triangleBuffer();
             // The triangle has vertices 0 to 2, so an index of 9 points at nothing. The buffer
             // keeps its length, and the description stays valid.
             b[134] = 9;
             return glbBytes(triangleDescription(), b);
         },
         "names a vertex it does not have", false},
        {"lines", [] { return withDescription(triangleDescription(",\"mode\":1")); },
         "not made of triangles", false},
        {"a cycle", [] { return withDescription(triangleDescription("", ",\"children\":[0]")); },
         "twice", false},
        {"a matrix",
         [] {
             // This is the identity matrix, which would move nothing: the presence of a matrix is
             // refused, whatever its values.
             return withDescription(
                 triangleDescription("", ",\"matrix\":[1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1]"));
         },
         "gives a matrix", false},
        {"an unknown surface",
         [] {
             return withDescription(
                 triangleDescription("", "", ",\"extras\":{\"surface\":\"lava\"}"));
         },
         "lava", false},
    };
}

TEST(ModelReader, RefusesBrokenAndForeignFilesSayingWhy) {
    for (const Fault& f : faults()) {
        SCOPED_TRACE(f.what);
        const std::string bytes = f.bytes();
        // Only ModelError is caught. Any other exception type ends the test as a failure, so a
        // fault must surface as the reader's own error.
        try {
            modelOf(bytes);
            ADD_FAILURE() << "read";
        } catch (const ModelError& e) {
            EXPECT_NE(std::string(e.what()).find(f.message), std::string::npos) << e.what();
        }
        // Both directions are checked: a fault marked as found by the description must throw there
        // too, and an unmarked one must pass, which pins down where the light check ends.
        if (f.description) {
            EXPECT_THROW(describeBytes(bytes), ModelError) << "every runtime finds it";
        } else {
            EXPECT_NO_THROW(describeBytes(bytes)) << "only the full read looks this far";
        }
    }
}

/// A character's file with its description changed by `change`.
std::string characterWith(const std::function<void(nlohmann::json&)>& change) {
    // A binary glTF has a 12-byte header, then the JSON chunk's length at 12, its type at 16 and
    // its text from 20. The binary chunk's own 8-byte header follows, so with a JSON length of 100
    // its data begins at 128. The file is rebuilt through glbBytes because a changed description
    // has a new length.
    const std::string glb = readBytes(fs::path(CANOPY_ASSET_DIR) / "models/villager.glb");
    std::uint32_t jsonLength = 0;
    std::memcpy(&jsonLength, glb.data() + 12, 4);
    nlohmann::json description = nlohmann::json::parse(glb.substr(20, jsonLength));
    change(description);
    return glbBytes(description.dump(), glb.substr(20 + jsonLength + 8));
}

TEST(ModelReader, ReadsACharactersSkinAndClipsAndRefusesWhatItCannotPlay) {
    // An empty change first shows that taking the file apart and rebuilding it gives a readable
    // model, so the refusals below come from their changes.
    const ModelData villager = modelOf(characterWith([](nlohmann::json&) {}));
    ASSERT_EQ(villager.skins.size(), 1u);
    // The first joint is the root of the skin; -1 stands for having no parent in it.
    EXPECT_EQ(villager.skins[0].parents[0], -1);
    ASSERT_NE(villager.findClip("Run"), nullptr);
    EXPECT_NEAR(villager.findClip("Run")->duration, 0.8f, 1e-4f);
    struct SkinFault {
        const char* what;
        std::function<void(nlohmann::json&)> change;
        const char* message;
    };
    const SkinFault faults[] = {
        {"a clip moving the mesh's node",
         [](nlohmann::json& d) { d["animations"][0]["channels"][0]["target"]["node"] = 0; },
         "moves what is not played"},
        {"a clip scaling a joint",
         [](nlohmann::json& d) { d["animations"][0]["channels"][0]["target"]["path"] = "scale"; },
         "moves what is not played"},
        {"joints listed children first",
         [](nlohmann::json& d) {
             // The joint list itself is reversed while the node tree stays, so children now come
             // ahead of their parents.
             auto& joints = d["skins"][0]["joints"];
             std::reverse(joints.begin(), joints.end());
         },
         "before its parent"},
        {"a vertex on a joint the skin lacks",
         [](nlohmann::json& d) {
             // Only joint 0 is kept, while the vertices still refer to higher ones. The inverse
             // bind matrices go too, since they were written for the whole joint list.
             auto& skin = d["skins"][0];
             skin["joints"] = nlohmann::json::array({skin["joints"][0]});
             skin.erase("inverseBindMatrices");
         },
         "names a joint its skin does not have"},
        {"clips without a skin",
         [](nlohmann::json& d) {
             // The nodes' references must go along with the skins, or they would name a skin that
             // no longer exists and raise a different fault.
             d.erase("skins");
             for (auto& node : d["nodes"]) {
                 node.erase("skin");
             }
         },
         "no skin"},
    };
    for (const SkinFault& f : faults) {
        SCOPED_TRACE(f.what);
        try {
            modelOf(characterWith(f.change));
            ADD_FAILURE() << "read";
        } catch (const ModelError& e) {
            EXPECT_NE(std::string(e.what()).find(f.message), std::string::npos) << e.what();
        }
    }
}

class ModelAssets : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // directory.
        dir = fs::temp_directory_path() / ("canopy-models-" + std::to_string(::getpid()));
        fs::create_directories(dir / "models");
        writeBytes(dir / "models/leaf.glb", glbBytes(triangleDescription(), triangleBuffer()));
        writeBytes(dir / "models/broken.glb", "glTF but not really");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Loads a scene with one nested object and returns the LoadError's text, or an empty string
    // when the load succeeds. The nesting lets a test look for the path "Grove/Palm". The model
    // path is pasted into the JSON unescaped, so it must not contain quotes or backslashes.
    std::string sceneError(const std::string& model) {
        const fs::path scene = dir / "scene.json";
        writeBytes(scene, R"({"objects": [{"name": "Grove", "children": [{"name": "Palm",
            "components": [{"type": "Renderer", "fields": {"model": ")" +
                              model + R"("}}]}]}]})");
        AssetLibrary assets(dir);
        try {
            parseSceneFile(scene, assets);
        } catch (const LoadError& e) {
            return e.what();
        }
        return "";
    }

    fs::path dir;
};

// Both libraries read the same file. The headless one still knows the mesh count but returns null
// from data(), so code that runs headless must check before using it.
TEST_F(ModelAssets, OnlyARuntimeThatDrawsReadsTheMeshes) {
    AssetLibrary headless(dir, AssetLibrary::Reading::Headless);
    const auto quiet = headless.get<Model>("models/leaf.glb");
    EXPECT_EQ(quiet->meshCount(), 1);
    EXPECT_EQ(quiet->data(), nullptr);
    AssetLibrary drawing(dir, AssetLibrary::Reading::ForDrawing);
    const auto drawn = drawing.get<Model>("models/leaf.glb");
    ASSERT_NE(drawn->data(), nullptr);
    EXPECT_EQ(drawn->data()->meshes.size(), 1u);
}

TEST_F(ModelAssets, AMissingOrBrokenModelFailsTheLoadNamingTheFileAndTheObject) {
    for (const std::string model : {"models/missing.glb", "models/broken.glb"}) {
        SCOPED_TRACE(model);
        const std::string error = sceneError(model);
        EXPECT_NE(error.find("Grove/Palm"), std::string::npos) << error;
        EXPECT_NE(error.find("Renderer.model"), std::string::npos) << error;
        EXPECT_NE(error.find(model), std::string::npos) << error;
    }
    // The same scene with a readable model loads without error, so the failures above are due to
    // the model.
    EXPECT_EQ(sceneError("models/leaf.glb"), "");
}

TEST(GameModels, EveryModelReadsWithAFewHundredToAFewThousandTriangles) {
    const fs::path models = fs::path(CANOPY_ASSET_DIR) / "models";
    int count = 0;
    // Every entry of the directory is read as a model, so a file of another kind placed there
    // makes this test fail.
    for (const auto& entry : fs::directory_iterator(models)) {
        SCOPED_TRACE(entry.path().filename().string());
        const ModelData m = modelOf(readBytes(entry.path()));
        std::size_t triangles = 0;
        for (const ModelMesh& mesh : m.meshes) {
            for (const ModelPrimitive& p : mesh.primitives) {
                // Three indices make a triangle, so 36 indices count as 12. Each mesh counts once,
                // however many nodes use it, and detail levels stored in the same file add up.
                triangles += p.indices.size() / 3;
            }
        }
        EXPECT_GT(triangles, 10u);
        EXPECT_LT(triangles, 12000u);
        ++count;
    }
    // Without this, an empty directory would pass, because the loop would check nothing.
    EXPECT_GE(count, 40);
}

} // namespace
} // namespace canopy::test

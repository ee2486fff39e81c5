// The renderer's scene data: per-renderer materials and their pictures, picture assets,
// and particle emitters.

#include "platform/data/AssetLibrary.hpp"
#include "platform/data/LoadError.hpp"
#include "platform/render/ParticleEmitter.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/scene/RuntimeInternals.hpp"
#include "support/TestRuntime.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace canopy::test {
namespace {

namespace fs = std::filesystem;

// Checks render data without drawing anything. Renderers that share a picture must keep separate
// materials, picture files must load or be refused, and emitters must count particles by bursts
// and by time. Fields are set through the type registry where a test stands in for loaded data,
// and results are read back through the ordinary accessors.
TEST(RenderMaterial, ReplacingOnePicturesLeavesTheOthers) {
    const auto rt = makeRuntime();
    const auto stone = Picture::generated(PictureKind::Stone, {0.5f, 0.5f, 0.5f, 1});
    const auto cracked = Picture::generated(PictureKind::CrackedStone);
    std::vector<Renderer*> stones;
    for (const char* name : {"Stone 1", "Stone 2", "Stone 3"}) {
        auto& r = rt->createObject(name).addComponent<Renderer>();
        const auto* info = &r.type();
        ASSERT_TRUE(info->field("mainPicture")->set(&r, Value(std::shared_ptr<Asset>(stone))));
        stones.push_back(&r);
    }
    // Taken after the field was set, so the difference below counts only the setMainPicture calls.
    const std::uint64_t before = stones[1]->material().revision();
    stones[1]->material().setMainPicture(cracked);
    EXPECT_EQ(stones[1]->mainPicture(), cracked);
    EXPECT_EQ(stones[0]->mainPicture(), stone) << "materials are per renderer";
    EXPECT_EQ(stones[2]->mainPicture(), stone);
    EXPECT_EQ(stones[1]->material().revision(), before + 1);
    stones[1]->material().setMainPicture(cracked);
    EXPECT_EQ(stones[1]->material().revision(), before + 1)
        << "setting the same picture every frame is no change";
    EXPECT_EQ(stone->kind(), PictureKind::Stone) << "the shared picture itself is untouched";
}

TEST(RenderMaterial, PictureFiles) {
    const fs::path dir = fs::temp_directory_path() / "canopy-render-pictures";
    fs::create_directories(dir / "pictures");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // library reads it.
    std::ofstream(dir / "pictures/bark.json")
        << R"({"type": "Picture", "fields": {"kind": "bark", "color": [0.4, 0.3, 0.2, 1], "tiling": [2, 4]}})";
    // The zero in tiling is what makes this file bad; its kind is a valid one.
    std::ofstream(dir / "pictures/bad.json")
        << R"({"type": "Picture", "fields": {"kind": "crackedStone", "tiling": [0, 1]}})";
    AssetLibrary assets(dir);
    const auto bark = assets.get<Picture>("pictures/bark.json");
    EXPECT_EQ(bark->kind(), PictureKind::Bark);
    EXPECT_EQ(bark->color(), (Color{0.4f, 0.3f, 0.2f, 1}));
    EXPECT_EQ(bark->tiling(), (Vector2{2, 4}));
    EXPECT_THROW(assets.load("pictures/bad.json"), LoadError);
    fs::remove_all(dir);
}

TEST(RenderParticles, EmitCountsAndPlayingFollowsActivation) {
    const auto rt = makeRuntime();
    SceneObject& o = rt->createObject("FXSplash");
    o.setActive(false);
    auto& fx = o.addComponent<ParticleEmitter>();
    EXPECT_FALSE(fx.isPlaying());
    fx.emit(30);
    fx.emit(-4);
    EXPECT_EQ(fx.totalEmitted(), 30) << "bursts count while inactive too; negative ones do not";
    o.setActive(true);
    EXPECT_TRUE(fx.isPlaying()) << "plays on activation";
    // The rate has not been set yet, so a frame of play must add nothing to the burst.
    rt->frame(kFrame);
    EXPECT_EQ(fx.totalEmitted(), 30) << "no rate, no continuous particles";

    ASSERT_TRUE(fx.type().field("rate")->set(&fx, Value(10.0f)));
    // 30 frames of 0.05 s make 1.5 s, which at 10 a second gives 15. That is half a particle a
    // frame, so the emitter must carry the fraction over; rounding down in each frame would give
    // 0.
    for (int i = 0; i < 30; ++i) {
        rt->frame(0.05);
    }
    EXPECT_EQ(fx.totalEmitted(), 30 + 15) << "10 a second for 1.5 s";
    o.setActive(false);
    EXPECT_FALSE(fx.isPlaying());
    Value args[] = {Value(5)};
    // Calls emit by its registered name, with the emitter inactive again; the burst must still be
    // recorded.
    EXPECT_TRUE(RuntimeInternals(*rt).callOperation(fx, "emit", args));
    EXPECT_EQ(fx.lastBurstCount(), 5);
}

} // namespace
} // namespace canopy::test

// What the animation service does for one drawn character each frame: the player's model,
// its walk blending into its sprint (two clips sampled), the joints solved, the right arm
// bent to a goal and the skinning matrices written. No window: the pose is CPU work.

#include "platform/animation/SkeletonPose.hpp"
#include "platform/data/AssetLibrary.hpp"
#include "platform/render/Model.hpp"

#include <benchmark/benchmark.h>

namespace {

void BM_CharacterPose(benchmark::State& state) {
    canopy::AssetLibrary assets(CANOPY_ASSET_DIR_BENCH, canopy::AssetLibrary::Reading::ForDrawing);
    const auto model = assets.get<canopy::Model>("models/player.glb");
    const canopy::ModelData& data = *model->data();
    canopy::SkeletonPose pose(data);
    const canopy::ModelClip* walk = data.findClip("Move");
    const canopy::ModelClip* sprint = data.findClip("Sprint");
    const canopy::LimbChain arm = pose.findChain("UpperArm.R", "LowerArm.R", "Hand.R");
    std::vector<float> palette;
    float time = 0;
    for (auto _ : state) {
        time = time > 0.6f ? 0 : time + 1.0f / 60;
        pose.reset();
        pose.apply(*walk, time, 1);
        pose.apply(*sprint, time, 0.4f);
        pose.solve();
        pose.reach(arm, {0.3f, 1.2f, 0.4f}, 0.8f);
        pose.writePalette(palette);
        benchmark::DoNotOptimize(palette.data());
    }
}
BENCHMARK(BM_CharacterPose)->Unit(benchmark::kMicrosecond);

} // namespace

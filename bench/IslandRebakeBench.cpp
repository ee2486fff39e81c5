// The island's navigation mesh when an obstacle goes in play: the gameplay scene set up for
// level nine (the temple's gate stones) and level six (the fence at the lookout's ladder),
// the mesh baked whole, then the tiles under one stone, or the fence, baked again as when it
// breaks or is removed (target: at most 5 ms). Each iteration takes the obstacle away and,
// untimed, puts it back, so every timed re-bake opens the same tiles.

#include "app/GameRuntime.hpp"
#include "platform/navigation/Navigation.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/scene/SceneLoader.hpp"
#include "session/PlayerPositionManager.hpp"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace canopy {
namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Island {
    explicit Island(int level) {
        RuntimeOptions o;
        o.assetDir = CANOPY_ASSET_DIR_BENCH;
        o.echoLog = false;
        rt = createGameRuntime(o, GameRuntimeKind::Scenario);
        PlayerPositionManager::currentLevel = level;
        rt->scenes().load("gameplay");
        for (int i = 0; i < 3; ++i) {
            rt->frame(kFrame);
        }
        nav = &rt->service<Navigation>();
    }
    std::unique_ptr<Runtime> rt;
    Navigation* nav = nullptr;
};

void rebake(benchmark::State& state, int level, const std::string& obstaclePath) {
    Island island(level);
    SceneObject* obstacle = island.rt->find(obstaclePath);
    if (!obstacle || !island.nav->isReady()) {
        state.SkipWithError(("no " + obstaclePath + " or no mesh").c_str());
        return;
    }
    int tiles = 0;
    for (auto _ : state) {
        obstacle->setActive(false);
        benchmark::DoNotOptimize(island.nav->rebakeChangedTiles());
        state.PauseTiming();
        tiles = island.nav->stats().lastRebakeTiles;
        obstacle->setActive(true);
        island.nav->rebakeChangedTiles();
        state.ResumeTiming();
    }
    state.counters["tiles"] = tiles;
    state.counters["island_tiles"] = island.nav->stats().tileCount;
    state.counters["whole_bake_ms"] = island.nav->stats().lastBakeMilliseconds;
}

void BM_IslandRebake_TempleStone(benchmark::State& state) {
    rebake(state, 8, "Levels/Level9/Stone1");
}
void BM_IslandRebake_Fence(benchmark::State& state) {
    rebake(state, 5, "Levels/Level6/Fence");
}
BENCHMARK(BM_IslandRebake_TempleStone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IslandRebake_Fence)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace canopy

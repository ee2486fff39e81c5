// The advertising flows soaked headless: a restless player through menus, shop, garage and
// levels that end by time-up, failure, completion or the pause menu, closing each
// advertisement with its X, on the game's own networks and on flaky and failing ones.
// CANOPY_AD_SOAK_SECONDS lengthens each run (scripts/soak); the window's soak is in
// tests/desktop/AdvertisingSoakWindowTest.cpp.

#include "support/AdvertisingSoak.hpp"
#include "app/GameRuntime.hpp"
#include "app/PointerRelay.hpp"
#include "support/TestRuntime.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <unistd.h>

namespace canopy::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

double soakSeconds(double fallback) {
    const char* text = std::getenv("CANOPY_AD_SOAK_SECONDS");
    return text ? std::atof(text) : fallback;
}

/// The game's assets with every network's fill rate set to `fill` (none: as shipped).
fs::path assetsWithFill(std::optional<double> fill) {
    const fs::path copy =
        fs::temp_directory_path() / ("canopy-ad-soak-" + std::to_string(getpid()));
    fs::remove_all(copy);
    fs::copy(CANOPY_ASSET_DIR, copy, fs::copy_options::recursive);
    if (fill) {
        json config = json::parse(std::ifstream(copy / "config/ads.json"));
        for (auto& [name, network] : config["networks"].items()) {
            network["fillRate"] = *fill;
        }
        std::ofstream(copy / "config/ads.json") << config.dump();
    }
    return copy;
}

struct SoakCase {
    const char* name;
    std::optional<double> fill;
    std::uint32_t seed;
};

class AdvertisingSoakTest : public testing::TestWithParam<SoakCase> {};

TEST_P(AdvertisingSoakTest, OneAdvertisementAtATimeOnlyWhenAskedAndLoadsInBounds) {
    const fs::path assets = assetsWithFill(GetParam().fill);
    RuntimeOptions options = quietOptions();
    options.assetDir = assets;
    options.seed = GetParam().seed;
    auto runtime = createGameRuntime(options, GameRuntimeKind::Play);
    PointerRelay relay(*runtime);
    std::optional<Vector2> lifting;
    SoakHost host{
        .runtime = [&]() -> Runtime& { return *runtime; },
        .frame =
            [&] {
                runtime->frame(kFrame);
                if (lifting) {
                    InputSample up;
                    up.pointer = lifting;
                    relay.forward(up);
                    lifting.reset();
                }
            },
        .tap =
            [&](Vector2 p) {
                InputSample down;
                down.pointer = p;
                down.pointerButtons[0] = true;
                relay.forward(down);
                lifting = p;
            },
    };
    runtime->scenes().load("splash");
    const SoakReport report = AdvertisingSoak(host, GetParam().seed).run(soakSeconds(600));
    fs::remove_all(assets);
    std::string asked;
    for (const auto& [slot, count] : report.loadRequests) {
        asked += " " + std::string(adNameOf(kAdSlotNames, slot)) + " " + std::to_string(count);
    }
    std::printf("%ld frames: %d levels, %d time-ups, %d shop visits, %d moments, %d "
                "advertisements, %d closes; loads asked:%s\n",
                report.frames, report.levels, report.timeUps, report.shopVisits, report.moments,
                report.adverts, report.closes, asked.c_str());
    for (const std::string& fault : report.faults) {
        ADD_FAILURE() << fault;
    }
    // The run went where the advertisements are asked for.
    EXPECT_GT(report.levels, 5);
    EXPECT_GT(report.timeUps, 2);
    EXPECT_GT(report.moments, 40);
    if (!GetParam().fill || *GetParam().fill > 0) {
        EXPECT_GT(report.adverts, 5);
        EXPECT_LE(report.adverts - report.closes, 1) << "each closed with its X as it came";
    } else {
        EXPECT_EQ(report.adverts, 0);
    }
    // Every network's loads: one a moment at most, and retries of a growing delay between.
    const double minutes = static_cast<double>(report.frames) / 3600.0;
    for (const auto& [slot, asked] : report.loadRequests) {
        if (slot == AdSlot::PrimaryBanner) {
            continue; // One each level start, as the level controller asks.
        }
        EXPECT_LE(asked, report.moments + 12 * minutes + 4) << adNameOf(kAdSlotNames, slot);
    }
}

INSTANTIATE_TEST_SUITE_P(Networks, AdvertisingSoakTest,
                         testing::Values(SoakCase{"AsShipped", std::nullopt, 1},
                                         SoakCase{"AsShippedAgain", std::nullopt, 7},
                                         SoakCase{"Flaky", 0.3, 3}, SoakCase{"AllFailing", 0.0, 5},
                                         SoakCase{"AllFilling", 1.0, 11}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace canopy::test

#pragma once
// Runs a faulty scene through a scenario in a game runtime, the way the player would meet
// it, and returns how the run ended. The scene's folder is removed again afterwards.

#include "app/GameRuntime.hpp"
#include "app/scenario/ScenarioRunner.hpp"
#include "app/scenario/ScenarioScript.hpp"
#include "platform/data/LoadError.hpp"
#include "support/TestRuntime.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace canopy::test {

/// How a scenario over a faulty scene ended: its exit status and report.
struct FaultRun {
    int status = 0;
    std::string report;
};

/// Writes `json` as faulty.json into a fresh folder "<prefix>XXXXXX" of the temporary
/// folder and runs "load" of it, then `script`, in a scenario game runtime. Faults found
/// only once the objects are built leave the frame as load errors: they count as a failed
/// run (status 1) with the error as the report.
inline FaultRun runFaultyScene(const std::string& json, const std::string& script,
                               const std::string& prefix) {
    namespace fs = std::filesystem;
    std::string folder = (fs::temp_directory_path() / (prefix + "XXXXXX")).string();
    if (mkdtemp(folder.data()) == nullptr) {
        ADD_FAILURE() << "no temporary folder " << folder;
        return {.status = -1, .report = "no temporary folder"};
    }
    const fs::path scene = fs::path(folder) / "faulty.json";
    std::ofstream(scene) << json;
    auto runtime = createGameRuntime(quietOptions(), GameRuntimeKind::Scenario);
    std::string error;
    const auto parsed =
        parseScenarioText(folder + "/faults.scn", "load " + scene.string() + "\n" + script, error);
    FaultRun run;
    if (!parsed) {
        ADD_FAILURE() << error;
        run = {.status = -1, .report = error};
    } else {
        try {
            run.status = runScenario(*runtime, *parsed, kFrame, run.report);
        } catch (const LoadError& e) {
            run = {.status = 1, .report = e.what()};
        }
    }
    fs::remove_all(folder);
    return run;
}

} // namespace canopy::test

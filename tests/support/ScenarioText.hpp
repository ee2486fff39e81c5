#pragma once
// Runs a scenario written in a test against a runtime, and the table case most scenario
// tests are made of: a script, the exit status it must end with and a part of its report.

#include "app/scenario/ScenarioRunner.hpp"
#include "app/scenario/ScenarioScript.hpp"
#include "support/TestRuntime.hpp"

#include <gtest/gtest.h>

#include <string>

namespace canopy::test {

/// Reads `text` as the scenario file `file` and runs it on `rt`, `dt` seconds a frame; the
/// report replaces what `report` held. -1, and a test failure, when the text does not read.
inline int runScenarioText(Runtime& rt, const std::string& file, const std::string& text,
                           std::string& report, double dt = kFrame) {
    std::string error;
    const auto script = parseScenarioText(file, text, error);
    if (!script) {
        ADD_FAILURE() << error;
        return -1;
    }
    report.clear();
    return runScenario(rt, *script, dt, report);
}

struct ScriptCase {
    const char* name;
    const char* script;
    int status;
    const char* report; // A part of the report; empty when the script passes.
};

/// Runs `c.script` as the scenario file `file` on `rt`, and checks its status and report.
inline void expectScriptCase(Runtime& rt, const std::string& file, const ScriptCase& c) {
    std::string report;
    EXPECT_EQ(runScenarioText(rt, file, c.script, report), c.status) << report;
    EXPECT_NE(report.find(c.report), std::string::npos) << report;
}

} // namespace canopy::test

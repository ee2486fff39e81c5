// Scenario files: read into lines of tokens and validated (commands, argument counts,
// numbers) as the runner does before a run, without running them.

#include "app/scenario/ScenarioRunner.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string report;
    const int status = canopy::checkScenarioText("fuzz.scn", text, report);
    // A refusal names the file and the line; anything else is a finding.
    if (status != 0 && (status != 2 || report.rfind("fuzz.scn:", 0) != 0)) {
        std::abort();
    }
    return 0;
}

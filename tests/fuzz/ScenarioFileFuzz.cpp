// Scenario files: read into lines of tokens, without running them.

#include "app/scenario/ScenarioScript.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    canopy::parseScenarioText("fuzz.scn", text, error);
    return 0;
}

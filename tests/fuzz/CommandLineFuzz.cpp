// The command line: one argument a line of the input.

#include "app/CommandLine.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        const char c = static_cast<char>(data[i]);
        if (c == '\n') {
            args.emplace_back();
        } else {
            args.back() += c;
        }
    }
    const canopy::CommandLineResult parsed = canopy::parseCommandLine(args);
    // What a taken command line promises the rest of the game.
    if (parsed.options) {
        const canopy::CommandLine& cl = *parsed.options;
        const bool sound = cl.screenWidth > 0 && cl.screenWidth <= canopy::kMaxScreenSide &&
                           cl.screenHeight > 0 && cl.screenHeight <= canopy::kMaxScreenSide &&
                           cl.dt > 0 && cl.dt <= 1 && (!cl.frames || *cl.frames >= 0) &&
                           (!cl.dataDir || !cl.dataDir->empty()) &&
                           (!cl.scenario || !cl.scenario->empty());
        if (!sound || !parsed.error.empty()) {
            std::abort();
        }
    } else if (parsed.error.empty()) {
        std::abort(); // A refusal always says why.
    }
    return 0;
}

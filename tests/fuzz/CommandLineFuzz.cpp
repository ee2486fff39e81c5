// The command line: one argument a line of the input.

#include "app/CommandLine.hpp"

#include <cstddef>
#include <cstdint>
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
    canopy::parseCommandLine(args);
    return 0;
}

#pragma once
// What every load error of a fuzz target must say: the file it is about, first.

#include "platform/data/LoadError.hpp"

#include <cstdlib>
#include <string_view>

namespace canopy::fuzz {

inline void checkNamesTheFile(const LoadError& error) {
    const std::string_view message = error.what();
    if (error.file().empty() || message.substr(0, error.file().size()) != error.file()) {
        std::abort();
    }
}

} // namespace canopy::fuzz

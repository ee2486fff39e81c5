#pragma once
// Registry values rendered for people: diagnostics and the scenario runner's `expect`
// messages. It lives with the scene model because references show as object paths.

#include "platform/registry/Value.hpp"

#include <string>

namespace canopy {

/// A short, human-readable rendering for diagnostics and `expect` messages.
std::string toDisplayString(const Value& value);

} // namespace canopy

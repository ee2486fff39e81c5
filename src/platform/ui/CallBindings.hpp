#pragma once
// Runs the call bindings of a widget event (a button's click, a toggle's change): each names
// a target component, one of its registered operations and the argument it takes. A binding
// that cannot run is one error line in the log; the others still run. Depends on the
// registry and the runtime.

#include "platform/registry/Value.hpp"

#include <span>
#include <string_view>

namespace canopy {

class Runtime;

/// `source` names the widget in error lines ("Canvas/Play").
void runCallBindings(Runtime& runtime, std::span<const CallBinding> bindings,
                     std::string_view source);

} // namespace canopy

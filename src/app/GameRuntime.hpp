#pragma once
// Builds a runtime the way the game runs it: with every engine service in its place and the
// build list read. The headless loop, the scenario runner, the window and tests share it.

#include "platform/scene/Runtime.hpp"

#include <memory>

namespace canopy {

std::unique_ptr<Runtime> createGameRuntime(const RuntimeOptions& options);

} // namespace canopy

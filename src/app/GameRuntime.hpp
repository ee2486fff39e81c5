#pragma once
// Builds a runtime the way the game runs it: with every engine service in its place and the
// build list read. The headless loop, the scenario runner, the window and tests share it.

#include "platform/scene/Runtime.hpp"

#include <memory>

namespace canopy {

enum class GameRuntimeKind {
    Play,     // Advertising loads fill as the configuration says.
    Scenario, // Advertising loads wait for the scenario's `network` commands.
};

std::unique_ptr<Runtime> createGameRuntime(const RuntimeOptions& options,
                                           GameRuntimeKind kind = GameRuntimeKind::Play);

} // namespace canopy

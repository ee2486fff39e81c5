#pragma once
// Builds a runtime the way the game runs it: with every engine service in its place and the
// build list read. The headless loop, the scenario runner, the window and tests share it.

#include "platform/audio/AudioOutput.hpp"
#include "platform/scene/Runtime.hpp"

#include <memory>

namespace canopy {

enum class GameRuntimeKind {
    Play,     // Advertising loads fill as the configuration says.
    Scenario, // Advertising loads wait for the scenario's `network` commands.
};

/// `audio` is the sound device; without one, plays are recorded and nothing is heard.
std::unique_ptr<Runtime> createGameRuntime(const RuntimeOptions& options,
                                           GameRuntimeKind kind = GameRuntimeKind::Play,
                                           std::unique_ptr<AudioOutput> audio = nullptr);

} // namespace canopy

#pragma once
// Builds a runtime the way the game runs it: with every engine service in its place and the
// build list read. The headless loop, the scenario runner, the window and tests share it.

#include "platform/audio/AudioOutput.hpp"
#include "platform/scene/Runtime.hpp"

#include <filesystem>
#include <memory>

namespace canopy {

struct CommandLine;

enum class GameRuntimeKind {
    Play,     // Advertising loads fill as the configuration says.
    Scenario, // Advertising loads wait for the scenario's `network` commands.
};

/// The runtime options a command line asks for: its assets and seed, the store and the log in
/// `dataDir`, headless or in a window. The headless run, the bot, scenarios and the window
/// all start from these.
RuntimeOptions runtimeOptionsFor(const CommandLine& commandLine,
                                 const std::filesystem::path& dataDir, bool headless = true);

/// `audio` is the sound device; without one, plays are recorded and nothing is heard.
std::unique_ptr<Runtime> createGameRuntime(const RuntimeOptions& options,
                                           GameRuntimeKind kind = GameRuntimeKind::Play,
                                           std::unique_ptr<AudioOutput> audio = nullptr);

} // namespace canopy

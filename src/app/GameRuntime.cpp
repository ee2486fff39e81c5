#include "app/GameRuntime.hpp"

#include "app/CommandLine.hpp"
#include "platform/ads/AdNetworks.hpp"
#include "platform/animation/AnimationSystem.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/input/TouchControls.hpp"
#include "platform/navigation/Navigation.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/scene/SceneLoader.hpp"
#include "platform/ui/ImmediateGui.hpp"
#include "platform/ui/Interface.hpp"

namespace canopy {

RuntimeOptions runtimeOptionsFor(const CommandLine& commandLine,
                                 const std::filesystem::path& dataDir, bool headless) {
    RuntimeOptions options;
    options.assetDir = commandLine.assetDir;
    options.dataDir = dataDir;
    options.seed = commandLine.seed;
    options.headless = headless;
    return options;
}

std::unique_ptr<Runtime> createGameRuntime(const RuntimeOptions& options, GameRuntimeKind kind,
                                           std::unique_ptr<AudioOutput> audio) {
    auto runtime = std::make_unique<Runtime>(options);
    Runtime& rt = *runtime;
    // The order of services is their order within each phase of the frame: the animation
    // frame opens first so that triggers set by clicks count for this frame; then input is
    // sampled, advertising callbacks arrive, and widget clicks are delivered.
    rt.addService(std::make_unique<AnimationSystem>(rt));
    rt.addService(std::make_unique<TouchControls>(rt));
    rt.addService(std::make_unique<AdNetworks>(rt, kind == GameRuntimeKind::Scenario
                                                       ? AdNetworks::Mode::Scenario
                                                       : AdNetworks::Mode::Normal));
    rt.addService(std::make_unique<Interface>(rt));
    rt.addService(std::make_unique<ImmediateGui>(rt));
    rt.addService(std::make_unique<PhysicsWorld>(rt));
    rt.addService(std::make_unique<Navigation>(rt));
    rt.addService(std::make_unique<Audio>(rt, std::move(audio)));
    rt.scenes().readBuildList();
    return runtime;
}

} // namespace canopy

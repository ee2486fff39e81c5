#include "app/GameRuntime.hpp"

#include "platform/scene/SceneLoader.hpp"

namespace canopy {

std::unique_ptr<Runtime> createGameRuntime(const RuntimeOptions& options) {
    auto runtime = std::make_unique<Runtime>(options);
    runtime->scenes().readBuildList();
    return runtime;
}

} // namespace canopy

#pragma once
// Where a run's frame time goes, summed over its frames: each service's time in each phase
// it runs in, the components' hook passes and the runtime's own end-of-frame work (the
// destructions, the store commit, scene switches). Off unless a tool asks for it
// (RuntimeInternals::measurePhases); then the runtime reads the clock around every service
// call and every pass, a few dozen reads a frame. Nothing in the game reads it back, so a
// measured run plays exactly as an unmeasured one.
//
//     RuntimeInternals(runtime).measurePhases();
//     ... frames ...
//     RuntimeInternals(runtime).phaseTimes()->write(std::cerr);

#include "platform/scene/HookTimes.hpp"

#include <array>
#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace canopy {

/// The points of the frame at which the runtime calls its services.
enum class ServicePhase {
    BeginFrame,
    PhysicsStep,
    Animate,
    BeginInterface,
    EndInterface,
    EndFrame,
    SceneLoaded,
};
constexpr std::size_t kServicePhaseCount = 7;

/// The phase's name as `write` prints it.
std::string_view servicePhaseName(ServicePhase phase);

/// Seconds, summed over every frame since measuring began.
struct PhaseTimes {
    struct ServiceTimes {
        std::string name; // The service's class, without the namespace.
        std::array<double, kServicePhaseCount> seconds{};

        double total() const;
    };

    long long frames = 0;
    double frameSeconds = 0; // Whole frames, first phase to last.
    HookTimes hooks;
    double destruction = 0; // Destroying what the frame asked to, destruction hooks included.
    double storeCommit = 0;
    double sceneSwitches = 0; // Scenes replaced at the frame's end, services' part included.
    std::vector<ServiceTimes> services; // In the order the runtime calls them.

    /// The service of that class name; nullptr when the runtime has none.
    const ServiceTimes* service(std::string_view name) const;

    /// One "figure seconds" line each: "frames N", "frame_seconds S", "hooks.<pass> S",
    /// "runtime.<part> S", "service.<Class>.<phase> S".
    void write(std::ostream& out) const;
};

} // namespace canopy

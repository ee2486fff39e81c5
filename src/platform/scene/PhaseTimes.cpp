/*
 * Sums and prints the timings the runtime gathers. The report has one line per figure, with a line
 * for each pair of service and phase.
 */
#include "platform/scene/PhaseTimes.hpp"

#include <numeric>
#include <ostream>

namespace canopy {

std::string_view servicePhaseName(ServicePhase phase) {
    // In the order of ServicePhase, which indexes it: PhysicsStep is 1 and gives "physicsStep". A
    // new phase needs an entry here and a higher kServicePhaseCount.
    static constexpr std::array<std::string_view, kServicePhaseCount> kNames = {
        "beginFrame",       "physicsStep", "animate",     "beginInterfacePass",
        "endInterfacePass", "endFrame",    "sceneLoaded",
    };
    return kNames[static_cast<std::size_t>(phase)];
}

double PhaseTimes::ServiceTimes::total() const {
    return std::accumulate(seconds.begin(), seconds.end(), 0.0);
}

// The pointer goes into the services vector, so it is valid only until the runtime adds an entry
// for another service.
const PhaseTimes::ServiceTimes* PhaseTimes::service(std::string_view name) const {
    for (const ServiceTimes& s : services) {
        if (s.name == name) {
            return &s;
        }
    }
    return nullptr;
}

void PhaseTimes::write(std::ostream& out) const {
    out << "frames " << frames << '\n' << "frame_seconds " << frameSeconds << '\n';
    out << "hooks.fixedSteps " << hooks.fixedSteps << '\n'
        << "hooks.frameSteps " << hooks.frameSteps << '\n'
        << "hooks.routinesAndCalls " << hooks.routinesAndCalls << '\n'
        << "hooks.afterFrameSteps " << hooks.afterFrameSteps << '\n'
        << "hooks.interfaceSteps " << hooks.interfaceSteps << '\n'
        << "hooks.endOfFrameRoutines " << hooks.endOfFrameRoutines << '\n';
    out << "runtime.destruction " << destruction << '\n'
        << "runtime.storeCommit " << storeCommit << '\n'
        << "runtime.sceneSwitches " << sceneSwitches << '\n';
    for (const ServiceTimes& s : services) {
        // Phases in which a service spent no time are printed too, as 0.
        for (std::size_t p = 0; p < kServicePhaseCount; ++p) {
            out << "service." << s.name << '.' << servicePhaseName(static_cast<ServicePhase>(p))
                << ' ' << s.seconds[p] << '\n';
        }
    }
}

} // namespace canopy

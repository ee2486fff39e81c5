#pragma once
// Time spent inside component hooks during one frame, by phase of the frame. The runtime
// reads the clock around each phase, never around each component, so measuring costs a few
// clock reads a frame. Benchmarks and the desktop's F3 overlay read the last frame's figure.

namespace canopy {

/// Seconds of one frame, by phase; a phase with nothing to run costs and counts nothing.
struct HookTimes {
    double fixedSteps = 0;         // Physics-step hooks, summed over the frame's physics steps.
    double frameSteps = 0;         // Per-frame steps.
    double routinesAndCalls = 0;   // Resumed routines and due delayed calls.
    double afterFrameSteps = 0;    // After-frame steps.
    double interfaceSteps = 0;     // Interface hooks.
    double endOfFrameRoutines = 0; // Routines waiting for the end of the frame.

    double total() const {
        return fixedSteps + frameSteps + routinesAndCalls + afterFrameSteps + interfaceSteps +
               endOfFrameRoutines;
    }
    HookTimes& operator+=(const HookTimes& o) {
        fixedSteps += o.fixedSteps;
        frameSteps += o.frameSteps;
        routinesAndCalls += o.routinesAndCalls;
        afterFrameSteps += o.afterFrameSteps;
        interfaceSteps += o.interfaceSteps;
        endOfFrameRoutines += o.endOfFrameRoutines;
        return *this;
    }
};

} // namespace canopy

#pragma once
// Runs Canopy from its command line: headless frames, a scenario, or (where a display
// exists) the window.

namespace canopy {

int runCanopy(int argc, char** argv);

} // namespace canopy

// Canopy's executable: parses the command line and runs the game headless or in a window.

#include "app/CommandLine.hpp"
#include "app/HeadlessApp.hpp"

int main(int argc, char** argv) {
    return canopy::runCanopy(argc, argv);
}

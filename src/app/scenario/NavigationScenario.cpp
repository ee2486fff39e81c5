// Scenario expectations of the navigation mesh:
//
//   expect path X,Y,Z X,Y,Z open|shut    the mesh in place leads from the first point to the
//                                        second (open) or does not (shut: no mesh, no path, or
//                                        only a path that ends short of it)
//
// It runs no frames; an obstacle removed in play re-opens its area at the end of the frame.

#include "app/scenario/ScenarioRunner.hpp"
#include "platform/navigation/Navigation.hpp"
#include "platform/scene/Runtime.hpp"

#include <vector>

namespace canopy {
namespace {

using Args = std::span<const ScenarioToken>;

std::string validatePath(Args args) {
    for (int i = 0; i < 2; ++i) {
        if (!ScenarioContext::readVector3(args[i])) {
            return "expected x,y,z, got " + args[i].text;
        }
    }
    if (args[2].quoted || (args[2].text != "open" && args[2].text != "shut")) {
        return "expected open or shut, got " + args[2].text;
    }
    return {};
}

Check expectPath(ScenarioContext& ctx, Args args) {
    const Navigation* nav = ctx.runtime().findService<Navigation>();
    if (!nav) {
        return Check::failed("no navigation service");
    }
    std::vector<Vector3> corners;
    const NavPathStatus status = nav->findPath(*ScenarioContext::readVector3(args[0]),
                                               *ScenarioContext::readVector3(args[1]), corners);
    const bool open = status == NavPathStatus::Complete;
    Check c;
    c.holds = open == (args[2].text == "open");
    c.found = !nav->isReady()                     ? "no mesh"
              : status == NavPathStatus::Complete ? "open"
              : status == NavPathStatus::Partial  ? "shut (the path ends short)"
                                                  : "shut (no path)";
    return c;
}

void addNavigationScenario(ScenarioExtensions& x) {
    x.addExpectation("path", {3, 3, expectPath, validatePath});
}

const ScenarioRegistration registration(addNavigationScenario);

} // namespace
} // namespace canopy

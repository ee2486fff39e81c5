#pragma once
// The runs a test or a curious player asks the page for: the bot (`?autoplay`) on the
// desktop's window stage over the canvas, and a packed scenario (`?scenario=FILE`) headless,
// one line per animation frame. Each plays on a fresh store of its own, or on the page's
// saved game with `&saved` (flushed to IndexedDB as the game flushes it). start() answers
// -1 while the run goes on in the page's frames, else its exit status; the page is told the
// status when the run ends (WebPage.hpp).

#include "app/CommandLine.hpp"
#include "platform/navigation/Navigation.hpp"

namespace canopy::web {

int startBot(const CommandLine& cl);
int startScenario(const CommandLine& cl);
/// The navigation service's bake figures as the bot's last frame left them.
const NavMeshBakeStats& botNavigationStats();

} // namespace canopy::web

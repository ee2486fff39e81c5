"""A small tree for scripts/check-layers, written into a scratch folder by the tests beside
it: a one-floor platform, three game folders in the order session < actors < player, and a
class-wide counter that only its own class writes."""
import pathlib
import subprocess
import sys

CHECK = pathlib.Path(__file__).resolve().parent.parent.parent / "scripts" / "check-layers"

DOC = """# Layers of a small game, for the layer check's own tests

### Platform layers

| level | folder | may include |
|---|---|---|
| 0 | `core` | nothing |

### Game layers

| level | folder | may include |
|---|---|---|
| 0 | `session` | {session} |
| 1 | `actors` | `session` |
| 2 | `player` | `actors`, `session` |
"""

FILES = {
    "src/platform/core/Handle.hpp": "#pragma once\n",
    "src/session/Counter.hpp": """#pragma once
#include "platform/core/Handle.hpp"

class Counter {
public:
    static inline int count = 0;
    static constexpr int kMost = 10;
    static void counted() { count += 1; }
    static void reset();
};
""",
    "src/session/Counter.cpp": """#include "session/Counter.hpp"

void Counter::reset() {
    Counter::count = 0;
}
""",
    "src/actors/Tree.hpp": """#pragma once
#include "session/Counter.hpp"

struct Tree {
    void fell() { Counter::counted(); }
    bool many() const { return Counter::count > Counter::kMost; }
};
""",
    "src/player/Blow.cpp": """#include "actors/Tree.hpp"

void strike(Tree& tree) {
    const int& seen = Counter::count;
    if (seen == 0) {
        tree.fell();
    }
}
""",
}


def write(root, session_may_include="nothing", extra=None):
    """The tree under `root`, with `extra` {path: text} written over it."""
    files = dict(FILES, **(extra or {}))
    files["docs/ARCHITECTURE.md"] = DOC.format(session=session_may_include)
    for name, text in files.items():
        path = pathlib.Path(root) / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)


def run(root):
    return subprocess.run([sys.executable, str(CHECK), str(root)], capture_output=True,
                          text=True)

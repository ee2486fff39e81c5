#!/usr/bin/env python3
"""scripts/check-layers on a small game tree: game code that writes another class's
class-wide value (assigned, stepped, reset, its address taken or a writable reference bound
to it) fails naming the file, the line and the value; reading it, binding a const reference
to it and writing it in its own class's files pass."""
import sys
import tempfile

sys.dont_write_bytecode = True  # The fixture module is imported from the source tree.
from layer_fixture import run, write  # noqa: E402

WRITES = """#include "actors/Tree.hpp"

void cheat(Tree&) {
    Counter::count += 1;
    ++Counter::count;
    int& held = Counter::count;
    using C = Counter;
    C::count = 3;
    take(&Counter::count);
    if (Counter::count == 3 && Counter::kMost > 0) {
    }
}
"""

failures = []
with tempfile.TemporaryDirectory() as root:
    write(root)
    clean = run(root)
    if clean.returncode != 0:
        failures.append(f"reads and own writes pass; got {clean.stderr!r}")
    write(root, extra={"src/player/Cheat.cpp": WRITES})
    dirty = run(root)
reported = [line for line in dirty.stderr.splitlines() if ": writes " in line]
expected = [f"src/player/Cheat.cpp:{n}: writes Counter::count" for n in (4, 5, 6, 8, 9)]
missing = [e for e in expected if not any(line.startswith(e) for line in reported)]
if dirty.returncode == 0 or missing or len(reported) != len(expected):
    failures.append(f"each write is reported once, naming its line, and nothing else: "
                    f"missing {missing!r}; got rc {dirty.returncode} and {dirty.stderr!r}")

for f in failures:
    print(f, file=sys.stderr)
sys.exit(1 if failures else 0)

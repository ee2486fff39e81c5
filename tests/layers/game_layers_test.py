#!/usr/bin/env python3
"""scripts/check-layers on small game trees: a game folder including one above it fails,
naming the file, the line and the include, and so does the cycle it closes; a table that
declares a cycle fails naming it; a folder of src/ missing from the table fails; the tree
in its order passes."""
import sys
import tempfile

sys.dont_write_bytecode = True  # The fixture module is imported from the source tree.
from layer_fixture import run, write  # noqa: E402

UPWARD = """#pragma once
#include "session/Counter.hpp"
#include "player/Blow.hpp"
"""

failures = []


def check(name, extra=None, session_may_include="nothing", expected=()):
    with tempfile.TemporaryDirectory() as root:
        write(root, session_may_include, extra)
        result = run(root)
    if not expected:
        if result.returncode != 0:
            failures.append(f"{name}: the tree passes; got {result.stderr!r}")
        return
    missing = [e for e in expected if e not in result.stderr]
    if result.returncode == 0 or missing:
        failures.append(f"{name}: must fail naming {missing!r}; got rc {result.returncode} "
                        f"and {result.stderr!r}")


check("in order")
check("against the order", {"src/actors/Tree.hpp": UPWARD}, expected=(
    'src/actors/Tree.hpp:3: #include "player/Blow.hpp": actors may not include player',
    "the game folders include each other: actors -> player -> actors "
    "(src/actors/Tree.hpp:3, src/player/Blow.cpp:1)"))
check("a cycle in the table", session_may_include="`player`", expected=(
    "the game layer table has a cycle: actors -> session -> player -> actors",))
check("a folder missing from the table", {"src/extras/Thing.hpp": "#pragma once\n"},
      expected=("src/extras: not in the game layer table",))

for f in failures:
    print(f, file=sys.stderr)
sys.exit(1 if failures else 0)

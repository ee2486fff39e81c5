#!/usr/bin/env python3
"""scripts/check-layers on a tiny fixture tree: an upward include fails, naming the file, the
line and the include; the same tree without it passes."""
import pathlib
import shutil
import subprocess
import sys
import tempfile

here = pathlib.Path(__file__).resolve().parent
check = here.parent.parent / "scripts" / "check-layers"
fixture = here.parent / "data" / "layers"


def run(root):
    return subprocess.run([sys.executable, str(check), str(root)], capture_output=True, text=True)


failures = []
upward = run(fixture)
expected = 'src/platform/core/Handle.hpp:4: #include "platform/scene/World.hpp"'
if upward.returncode == 0 or expected not in upward.stderr:
    failures.append(f"an upward include must fail naming {expected!r}; got rc "
                    f"{upward.returncode} and {upward.stderr!r}")
if upward.stderr.count("#include") != 1:
    failures.append(f"only the upward include is reported; got {upward.stderr!r}")

with tempfile.TemporaryDirectory() as scratch:
    tree = pathlib.Path(scratch) / "tree"
    shutil.copytree(fixture, tree)
    (tree / "src/platform/core/Handle.hpp").write_text("#pragma once\n")
    clean = run(tree)
    if clean.returncode != 0:
        failures.append(f"a tree without upward includes passes; got {clean.stderr!r}")
    (tree / "src/platform/extra").mkdir()
    (tree / "src/platform/extra/Thing.hpp").write_text("#pragma once\n")
    unknown = run(tree)
    if unknown.returncode == 0 or "platform/extra is not in the layer table" not in unknown.stderr:
        failures.append(f"a folder missing from the table fails; got {unknown.stderr!r}")

for f in failures:
    print(f, file=sys.stderr)
sys.exit(1 if failures else 0)

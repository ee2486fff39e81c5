#!/usr/bin/env python3
"""scripts/check-autoplay on a tiny tree: every way of reaching a header the bot may not
include (quoted, in angle brackets, relative, through a macro) fails, naming the file, the
line and the include; the bot's own files, the input-source interface and PlayerView pass."""
import pathlib
import subprocess
import sys
import tempfile

check = pathlib.Path(__file__).resolve().parent.parent.parent / "scripts" / "check-autoplay"

HEADERS = ["platform/input/InputSource.hpp", "platform/input/InputSample.hpp",
           "platform/input/TouchControls.hpp", "platform/scene/Runtime.hpp",
           "app/PlayerView.hpp", "app/HeadlessApp.hpp", "app/autoplay/BotInput.hpp"]

CLEAN = """#include "app/autoplay/BotInput.hpp"
#include "BotInput.hpp"
#include "platform/input/InputSource.hpp"
#include <platform/input/InputSource.hpp>
#include "../PlayerView.hpp"
#include <vector>
"""

BAD = {
    'src/app/autoplay/Quoted.cpp:2: #include "platform/scene/Runtime.hpp"':
        ("Quoted.cpp", '#include <vector>\n#include "platform/scene/Runtime.hpp"\n'),
    "src/app/autoplay/Angled.cpp:1: #include <platform/input/TouchControls.hpp>":
        ("Angled.cpp", "#include <platform/input/TouchControls.hpp>\n"),
    'src/app/autoplay/Sample.cpp:1: #include "platform/input/InputSample.hpp"':
        ("Sample.cpp", '#include "platform/input/InputSample.hpp"\n'),
    'src/app/autoplay/Relative.cpp:1: #include "../HeadlessApp.hpp"':
        ("Relative.cpp", '#include "../HeadlessApp.hpp"\n'),
    "src/app/autoplay/deeper/Macro.cpp:3: #include HEADER":
        ("deeper/Macro.cpp", '#define HEADER "x.hpp"\n\n#include HEADER\n'),
}


def run(root):
    return subprocess.run([sys.executable, str(check), str(root)], capture_output=True, text=True)


def tree(base):
    for header in HEADERS:
        path = base / "src" / header
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text("#pragma once\n")
    (base / "src/app/autoplay/Bot.cpp").write_text(CLEAN)


failures = []
with tempfile.TemporaryDirectory() as scratch:
    base = pathlib.Path(scratch)
    tree(base)
    clean = run(base)
    if clean.returncode != 0:
        failures.append(f"the allowed includes pass; got {clean.stderr!r}")
    for expected, (name, text) in BAD.items():
        path = base / "src/app/autoplay" / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
    found = run(base)
    if found.returncode == 0:
        failures.append("a forbidden include must fail")
    for expected in BAD:
        if expected not in found.stderr:
            failures.append(f"expected {expected!r} in {found.stderr!r}")
    if found.stderr.count("#include") != len(BAD):
        failures.append(f"only the forbidden includes are reported; got {found.stderr!r}")

for f in failures:
    print(f, file=sys.stderr)
sys.exit(1 if failures else 0)

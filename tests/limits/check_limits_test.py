#!/usr/bin/env python3
"""scripts/check-limits on small trees built here: each fault is reported naming the file, the
function and its length, and the tree without it passes. Braces in comments, strings, raw
strings and characters, lambdas and a constructor's brace initialisers do not confuse it."""
import importlib.machinery
import pathlib
import subprocess
import sys
import tempfile

here = pathlib.Path(__file__).resolve().parent
check = here.parent.parent / "scripts" / "check-limits"


def function(name, lines, prefix=""):
    """A function `name` of exactly `lines` lines, brace to brace, with braces hidden in its
    comments and texts."""
    body = [f"{prefix}void {name}() {{"]
    tricky = [
        '    const char* open = "{{ not a brace";',
        "    // } nor this one",
        "    const char close = '}';",
        '    const char* raw = R"x(}})x";',
        "    auto nested = [] { return 1'000; };",
        "    /* { */",
    ]
    for i in range(lines - 2):
        body.append(tricky[i] if i < len(tricky) else f"    int v{i} = {i};")
    body.append("}")
    return "\n".join(body) + "\n"


CLEAN = {
    "src/platform/core/Widget.hpp": "#pragma once\n// A widget.\nnamespace canopy {\n"
    "class Widget {\npublic:\n    Widget() : size_{1}, name_(\"{\") {}\n    int size() const {\n"
    "        return size_;\n    }\n\nprivate:\n    int size_;\n    const char* name_;\n};\n"
    "} // namespace canopy\n",
    "src/platform/core/Widget.cpp": '#include "platform/core/Widget.hpp"\n\nnamespace canopy {\n\n'
    + function("Widget::draw", 60) + "\n} // namespace canopy\n",
    "src/platform/core/Helpers.hpp": "#pragma once\nstruct Extent {\n    int w, h;\n};\n"
    "Extent extentOf(int w, int h);\n",
    "src/app/main.cpp": "int main() {\n    return 0;\n}\n",
    "src/app/Long.cpp": "namespace canopy {\n" + "\n" * 798 + "} // namespace canopy\n",
}

# What is added to the clean tree, and the one fault it must bring, in full.
CASES = [
    ("src/platform/core/Widget.cpp", '#include "platform/core/Widget.hpp"\n\n'
     + function("Widget::draw", 61),
     "src/platform/core/Widget.cpp:3: Widget::draw is 61 lines (at most 60)"),
    ("src/platform/core/Inline.hpp", "#pragma once\nclass Inline {\n"
     + function("run", 62, "    ").replace("\n", "\n    ").rstrip() + "\n};\n",
     "src/platform/core/Inline.hpp:3: Inline::run is 62 lines (at most 60)"),
    ("src/app/Long.cpp", "namespace canopy {\n" + "\n" * 799 + "} // namespace canopy\n",
     "src/app/Long.cpp: 801 lines (at most 800)"),
    ("src/actors/runFast.hpp", "#pragma once\nclass Runner {};\n",
     "src/actors/runFast.hpp: runFast.hpp is not named in UpperCamelCase after its main class"),
    ("src/app/Talk.hpp", "#pragma once\nclass Listener {\npublic:\n    void heard();\n};\n",
     "src/app/Talk.hpp: Talk.hpp holds Listener alone: name the file after it"),
    ("src/app/WidgetDrawing.cpp", "void Widget::paint() {\n}\n",
     "src/app/WidgetDrawing.cpp: WidgetDrawing.cpp defines members of Widget away from its files"),
]


def build(root, files):
    for name, text in files.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)


def run(root):
    return subprocess.run([sys.executable, str(check), str(root)], capture_output=True, text=True)


failures = []
with tempfile.TemporaryDirectory() as scratch:
    clean = pathlib.Path(scratch) / "clean"
    build(clean, CLEAN)
    result = run(clean)
    if result.returncode != 0:
        failures.append(f"the clean tree passes; got {result.stderr!r}")
    for number, (name, text, expected) in enumerate(CASES):
        tree = pathlib.Path(scratch) / f"case{number}"
        build(tree, {**CLEAN, name: text})
        result = run(tree)
        reported = [line for line in result.stderr.splitlines() if not line.startswith("check-limits:")]
        if result.returncode != 1 or reported != [expected]:
            failures.append(f"{name}: expected exactly {expected!r}; got rc {result.returncode} "
                            f"and {reported!r}")

    # A table the script excuses may run long where it is; nowhere else.
    script = importlib.machinery.SourceFileLoader("check_limits", str(check)).load_module()
    if len(script.TABLES) > script.MAX_TABLES:
        failures.append(f"at most {script.MAX_TABLES} tables are excused; {len(script.TABLES)} are")
    for shown, qualified in script.TABLES:
        owner, _, name = qualified.rpartition("::")
        text = function(qualified, 90)
        excused = pathlib.Path(scratch) / "excused"
        build(excused, {**CLEAN, shown: text})
        if run(excused).returncode != 0:
            failures.append(f"{shown}: {qualified} is excused as a table")
        moved = pathlib.Path(scratch) / "moved"
        build(moved, {**CLEAN, "src/app/Elsewhere.cpp": text.replace(qualified, "elsewhere")})
        if run(moved).returncode == 0:
            failures.append(f"the excuse for {qualified} holds in {shown} only")
        break

for f in failures:
    print(f, file=sys.stderr)
sys.exit(1 if failures else 0)

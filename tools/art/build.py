"""Builds every generated asset of Canopy from its source in this folder, or checks that the
committed files are what it builds.

    tools/art/build            write assets/models/*.glb, the island's terrain and pictures
    tools/art/build --check    write nothing; exit 1 naming each file that differs
"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from canopy_art import (gltf, items, people, pictures, png, props, rocks,  # noqa: E402
                        structures, terrain, vegetation, vehicles)

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
ASSETS = ROOT / "assets"
MODEL_FAMILIES = (vegetation.MODELS, rocks.MODELS, structures.MODELS, items.MODELS,
                  vehicles.MODELS, props.MODELS, people.MODELS)


def built_files():
    """{path under assets/: bytes} of everything this tool makes."""
    files = {}
    for family in MODEL_FAMILIES:
        for name, make in family.items():
            files["models/%s.glb" % name] = gltf.encode(make())
    files.update(terrain.build())
    files.update(pictures.build())
    return files


def generated_folders():
    """Folders whose every file comes from this tool, so a stray file there is a fault."""
    return [ASSETS / "models", ASSETS / "terrain", ASSETS / "pictures" / "ui"]


def same(path, committed, built):
    """Pictures compare by their pixels, so another zlib's packing is no difference."""
    if path.endswith(".png"):
        try:
            return png.decode(committed) == png.decode(built)
        except (ValueError, KeyError, TypeError):
            return False
    return committed == built


def check(files):
    faults = []
    for path, data in sorted(files.items()):
        target = ASSETS / path
        if not target.exists():
            faults.append("%s: missing (tools/art/build makes it)" % path)
        elif not same(path, target.read_bytes(), data):
            faults.append("%s: differs from what tools/art/build makes" % path)
    for folder in generated_folders():
        for target in sorted(folder.glob("*")):
            path = target.relative_to(ASSETS).as_posix()
            if path not in files:
                faults.append("%s: not made by tools/art/build" % path)
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


def write(files):
    for folder in generated_folders():
        folder.mkdir(parents=True, exist_ok=True)
        for target in folder.glob("*"):
            if target.relative_to(ASSETS).as_posix() not in files:
                target.unlink()
    for path, data in sorted(files.items()):
        target = ASSETS / path
        target.parent.mkdir(parents=True, exist_ok=True)
        if not target.exists() or not same(path, target.read_bytes(), data):
            target.write_bytes(data)
    return 0


def main(argv):
    if argv not in ([], ["--check"]):
        print("usage: tools/art/build [--check]", file=sys.stderr)
        return 2
    files = built_files()
    return check(files) if argv == ["--check"] else write(files)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

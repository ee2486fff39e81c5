"""The views of the island that tools/art/render-views takes with the game's renderer, and
how each screenshot becomes a picture of the interface.

    views.py scenarios WORK            write WORK/*.scn and the cameras they spawn
    views.py pictures WORK ASSETS_DIR  turn WORK/*.png into the pictures and their assets
"""
import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from canopy_art import png  # noqa: E402

# name: (level index, camera x, y, z, yaw, pitch, picture width, height)
VIEWS = {
    "title": (5, 150, 32, -60, 315, 12, 1280, 720),
    "level1": (0, -66, 9, -14, 215, 14, 300, 360),
    "level2": (1, -32, 8, 8, 330, 12, 300, 360),
    "level3": (2, 38, 9, 12, 30, 14, 300, 360),
    "level4": (3, 72, 10, -6, 150, 16, 300, 360),
    "level5": (4, 0, 7, 44, 0, 10, 300, 360),
    "level6": (5, 48, 9, 86, 30, 10, 300, 360),
    "level7": (6, -40, 10, 24, 180, 16, 300, 360),
    "level8": (7, -30, 8, 38, 300, 10, 300, 360),
    "level9": (8, 74, 10, 20, 90, 14, 300, 360),
    "level10": (9, 96, 8, 66, 60, 8, 300, 360),
}


def scenarios(work):
    for name, (level, x, y, z, yaw, pitch, _, _) in VIEWS.items():
        camera = {"object": {"name": "ViewCamera", "tag": "MainCamera",
                             "rotation": [pitch, 0, 0],
                             "components": [{"type": "Camera", "fields": {"farClipPlane": 1500}}]}}
        (work / "assets/templates/_views" / (name + ".json")).write_text(json.dumps(camera))
        (work / (name + ".scn")).write_text("\n".join([
            "screen 1280 720", "level %d" % level, "press GameManager/Objective/Start", "wait 0.5",
            "deactivate Hud", "deactivate PlayerHolder", "deactivate GameManager",
            "deactivate Timer", "deactivate MainCamera",
            # Clearer air than in play: a view of the island, not of the fog round the player.
            "set Sky:Environment.fogDensity %g" % (0.0032 if name == "title" else 0.006),
            "spawn templates/_views/%s.json %g,%g,%g %g" % (name, x, y, z, yaw), "wait 1.5",
            "screenshot %s.png" % name, ""]))


def _resized(width, height, pixels, out_w, out_h):
    """The middle of the picture at the aspect of the output, averaged down to its size."""
    crop_w = min(width, height * out_w // out_h)
    crop_h = crop_w * out_h // out_w
    x0, y0 = (width - crop_w) // 2, (height - crop_h) // 2
    out = bytearray()
    for j in range(out_h):
        sy0, sy1 = y0 + j * crop_h // out_h, y0 + max((j + 1) * crop_h // out_h, j * crop_h // out_h + 1)
        for i in range(out_w):
            sx0 = x0 + i * crop_w // out_w
            sx1 = x0 + max((i + 1) * crop_w // out_w, i * crop_w // out_w + 1)
            total, count = [0, 0, 0], 0
            for y in range(sy0, sy1):
                for x in range(sx0, sx1):
                    k = (y * width + x) * 4
                    for c in range(3):
                        total[c] += pixels[k + c]
                    count += 1
            # A card's top and bottom darken, so its label and stars read over the view.
            edge = min(j, out_h - 1 - j) / (out_h * 0.25)
            shade = 1.0 if out_h == 720 else 0.55 + 0.45 * min(1.0, edge)
            out.extend(min(255, round(t / count * shade)) for t in total)
    return bytes(out)


def pictures(work, target):
    target.mkdir(parents=True, exist_ok=True)
    for name, (*_, out_w, out_h) in VIEWS.items():
        width, height, channels, pixels = png.decode((work / (name + ".png")).read_bytes())
        if channels != 4:
            raise SystemExit("render-views: %s.png is not RGBA" % name)
        (target / (name + ".png")).write_bytes(
            png.encode(out_w, out_h, _resized(width, height, pixels, out_w, out_h), 3))
        (target / (name + ".json")).write_text(
            '{ "type": "Picture", "fields": { "file": "pictures/views/%s.png" } }\n' % name)


if __name__ == "__main__":
    command, work = sys.argv[1], pathlib.Path(sys.argv[2])
    if command == "scenarios":
        scenarios(work)
    else:
        pictures(work, pathlib.Path(sys.argv[3]))

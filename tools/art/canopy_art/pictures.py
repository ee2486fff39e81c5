"""The interface's pictures: stars lit and empty, the padlock of a locked card, the coin, the
icons of the items a player picks up and buys (knife, sword, spear, mask, axe, the radio of
the transmission) and of the garage's vehicles, and the shop's and garage's cards. Drawn as
filled shapes, eight samples a pixel on each axis for smooth edges, into RGBA PNGs (straight
alpha): 128 x 128 for an icon, the card's own size for a card."""
import math

from . import png

SIZE = 128
SAMPLES = 8


class Canvas:
    """RGBA pixels; shapes are given in a 128-unit square placed by `place` (scale, x, y)."""

    def __init__(self, width=SIZE, height=None):
        self.width, self.height = width, height or width
        self.rgba = [[0.0, 0.0, 0.0, 0.0] for _ in range(self.width * self.height)]
        self.place = (1.0, 0.0, 0.0)
        self.fade = 1.0

    def polygon(self, points, color):
        """Fills the polygon (even-odd) over what is there."""
        scale, ox, oy = self.place
        points = [(ox + x * scale, oy + y * scale) for x, y in points]
        color = tuple(color[:3]) + ((color[3] if len(color) > 3 else 1.0) * self.fade,)
        coverage = {}
        ys = [p[1] for p in points]
        y0 = max(0, int(min(ys) * SAMPLES))
        y1 = min(self.height * SAMPLES, int(max(ys) * SAMPLES) + 1)
        edges = list(zip(points, points[1:] + points[:1]))
        for sy in range(y0, y1):
            y = (sy + 0.5) / SAMPLES
            xs = sorted(ax + (y - ay) * (bx - ax) / (by - ay) for (ax, ay), (bx, by) in edges
                        if (ay <= y < by) or (by <= y < ay))
            row = int(y)
            for a, b in zip(xs[0::2], xs[1::2]):
                self._span(coverage, row, a, b)
        for (x, y), c in coverage.items():
            self._over(x, y, color, min(1.0, c / (SAMPLES * SAMPLES)))

    def _span(self, coverage, row, a, b):
        a, b = max(a, 0.0), min(b, float(self.width))
        if b <= a:
            return
        for x in range(int(a), min(int(b) + 1, self.width)):
            share = (min(b, x + 1) - max(a, x)) * SAMPLES
            if share > 0:
                coverage[(x, row)] = coverage.get((x, row), 0.0) + share

    def _over(self, x, y, color, alpha):
        a = alpha * (color[3] if len(color) > 3 else 1.0)
        if a <= 0:
            return
        p = self.rgba[y * self.width + x]
        out = a + p[3] * (1 - a)
        for i in range(3):
            p[i] = (color[i] * a + p[i] * p[3] * (1 - a)) / out
        p[3] = out

    def circle(self, cx, cy, r, color, segments=48):
        self.polygon([(cx + r * math.cos(2 * math.pi * k / segments),
                       cy + r * math.sin(2 * math.pi * k / segments)) for k in range(segments)],
                     color)

    def rounded(self, x0, y0, x1, y1, r, color):
        pts = []
        for cx, cy, start in ((x1 - r, y0 + r, -90), (x1 - r, y1 - r, 0), (x0 + r, y1 - r, 90),
                              (x0 + r, y0 + r, 180)):
            for k in range(7):
                a = math.radians(start + 15 * k)
                pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        self.polygon(pts, color)

    def thick_line(self, a, b, width, color):
        dx, dy = b[0] - a[0], b[1] - a[1]
        m = math.hypot(dx, dy)
        nx, ny = -dy / m * width / 2, dx / m * width / 2
        self.polygon([(a[0] + nx, a[1] + ny), (b[0] + nx, b[1] + ny), (b[0] - nx, b[1] - ny),
                      (a[0] - nx, a[1] - ny)], color)

    def encode(self):
        out = bytearray()
        for p in self.rgba:
            out.extend(max(0, min(255, round(c * 255))) for c in p)
        return png.encode(self.width, self.height, bytes(out))


def _star_points(cx, cy, outer, inner):
    return [(cx + (outer if k % 2 == 0 else inner) * math.sin(math.pi * k / 5),
             cy - (outer if k % 2 == 0 else inner) * math.cos(math.pi * k / 5)) for k in range(10)]


def star(c=None):
    c = c or Canvas()
    c.polygon(_star_points(64, 68, 62, 26), (0.45, 0.28, 0.02, 1.0))
    c.polygon(_star_points(64, 68, 54, 22), (1.0, 0.78, 0.15, 1.0))
    c.polygon(_star_points(60, 62, 30, 12), (1.0, 0.93, 0.55, 0.8))
    return c


def star_empty(c=None):
    c = c or Canvas()
    c.polygon(_star_points(64, 68, 60, 25), (0.08, 0.1, 0.08, 0.85))
    c.polygon(_star_points(64, 68, 52, 21), (0.32, 0.36, 0.3, 0.75))
    return c


def padlock(c=None):
    c = c or Canvas()
    outer = [(64 + 34 * math.cos(math.radians(a)), 58 - 34 * math.sin(math.radians(a)))
             for a in range(0, 181, 10)]
    inner = [(64 + 22 * math.cos(math.radians(a)), 58 - 22 * math.sin(math.radians(a)))
             for a in range(180, -1, -10)]
    c.polygon(outer + [(30, 66), (42, 66)] + inner + [(86, 66), (98, 66)],
              (0.62, 0.64, 0.68, 1.0))
    c.rounded(20, 56, 108, 120, 10, (0.16, 0.14, 0.1, 1.0))
    c.rounded(25, 61, 103, 115, 7, (0.85, 0.65, 0.2, 1.0))
    c.circle(64, 82, 10, (0.16, 0.12, 0.06, 1.0))
    c.polygon([(58, 86), (70, 86), (73, 104), (55, 104)], (0.16, 0.12, 0.06, 1.0))
    return c


def coin(c=None):
    c = c or Canvas()
    c.circle(64, 64, 60, (0.5, 0.32, 0.05, 1.0))
    c.circle(64, 64, 53, (1.0, 0.8, 0.2, 1.0))
    c.circle(64, 64, 40, (0.9, 0.66, 0.12, 1.0))
    c.polygon(_star_points(64, 66, 26, 11), (1.0, 0.9, 0.45, 1.0))
    return c


def knife(c=None):
    c = c or Canvas()
    c.polygon([(30, 98), (86, 36), (100, 26), (94, 44), (40, 106)], (0.85, 0.88, 0.9, 1.0))
    c.polygon([(86, 36), (100, 26), (94, 44)], (0.6, 0.64, 0.68, 1.0))
    c.thick_line((22, 90), (44, 112), 8, (0.35, 0.36, 0.38, 1.0))
    c.thick_line((12, 116), (33, 101), 13, (0.45, 0.26, 0.12, 1.0))
    return c


def sword(c=None):
    c = c or Canvas()
    c.polygon([(36, 86), (104, 16), (112, 14), (110, 22), (42, 92)], (0.85, 0.88, 0.92, 1.0))
    c.thick_line((24, 76), (52, 104), 9, (0.9, 0.72, 0.25, 1.0))
    c.thick_line((14, 114), (36, 92), 11, (0.42, 0.24, 0.12, 1.0))
    c.circle(12, 116, 7, (0.9, 0.72, 0.25, 1.0))
    return c


def spear(c=None):
    c = c or Canvas()
    c.thick_line((14, 116), (92, 38), 8, (0.55, 0.38, 0.2, 1.0))
    c.polygon([(86, 34), (112, 10), (96, 44), (92, 48), (82, 40)], (0.6, 0.62, 0.66, 1.0))
    for t in (0.55, 0.62):
        x, y = 14 + (92 - 14) * t, 116 + (38 - 116) * t
        c.thick_line((x - 6, y - 6), (x + 6, y + 6), 4, (0.8, 0.7, 0.45, 1.0))
    return c


def axe(c=None):
    c = c or Canvas()
    c.thick_line((24, 116), (84, 28), 10, (0.55, 0.36, 0.18, 1.0))
    c.polygon([(70, 24), (112, 30), (116, 62), (92, 56), (78, 44)], (0.7, 0.72, 0.76, 1.0))
    c.polygon([(112, 30), (118, 44), (116, 62)], (0.9, 0.92, 0.95, 1.0))
    return c


def mask(c=None):
    c = c or Canvas()
    c.polygon([(64, 10), (100, 24), (108, 64), (92, 104), (64, 120), (36, 104), (20, 64), (28, 24)],
              (0.55, 0.32, 0.14, 1.0))
    c.polygon([(64, 18), (94, 30), (100, 64), (86, 98), (64, 112), (42, 98), (28, 64), (34, 30)],
              (0.78, 0.5, 0.22, 1.0))
    for x in (44, 84):
        c.polygon([(x - 14, 52), (x + 14, 50), (x + 8, 64), (x - 10, 64)], (0.1, 0.06, 0.04, 1.0))
    c.polygon([(50, 88), (78, 88), (72, 100), (56, 100)], (0.1, 0.06, 0.04, 1.0))
    for x0 in (36, 58, 80):
        c.polygon([(x0, 30), (x0 + 6, 30), (x0 + 3, 44)], (0.85, 0.2, 0.1, 1.0))
    return c


def radio(c=None):
    c = c or Canvas()
    c.rounded(30, 40, 98, 116, 8, (0.2, 0.22, 0.2, 1.0))
    c.rounded(36, 46, 92, 80, 5, (0.5, 0.7, 0.45, 1.0))
    c.thick_line((80, 40), (96, 8), 5, (0.3, 0.3, 0.3, 1.0))
    for k, r in enumerate((12, 20, 28)):
        pts = [(96 + r * math.cos(math.radians(a)), 8 + r * math.sin(math.radians(a)))
               for a in range(-60, 31, 10)]
        inner = [(96 + (r - 3) * math.cos(math.radians(a)), 8 + (r - 3) * math.sin(math.radians(a)))
                 for a in range(30, -61, -10)]
        c.polygon(pts + inner, (1.0, 0.85, 0.3, 0.9 - 0.2 * k))
    for x in (50, 64, 78):
        c.circle(x, 98, 5, (0.8, 0.75, 0.6, 1.0))
    return c


def _wheel(c, x, y, r):
    c.circle(x, y, r, (0.1, 0.1, 0.11, 1.0))
    c.circle(x, y, r * 0.45, (0.7, 0.72, 0.74, 1.0))


def _vehicle(c, body, cabin, wheels, color, radius=13):
    c = c or Canvas()
    c.polygon(body, color)
    c.polygon(cabin, tuple(min(1.0, v * 1.25) for v in color[:3]) + (1.0,))
    for x in wheels:
        _wheel(c, x, 94, radius)
    return c


def jeep(c=None):
    return _vehicle(c, [(10, 92), (10, 66), (40, 60), (118, 60), (118, 92)],
                    [(46, 60), (56, 36), (98, 36), (100, 60)], [34, 96], (0.3, 0.42, 0.2, 1.0))


def buggy(c=None):
    c = _vehicle(c, [(12, 90), (20, 72), (112, 70), (118, 90)],
                 [(50, 72), (58, 46), (84, 46), (90, 72)], [32, 98], (0.92, 0.48, 0.1, 1.0), 15)
    c.thick_line((54, 72), (62, 38), 4, (0.3, 0.3, 0.32, 1.0))
    c.thick_line((62, 38), (90, 40), 4, (0.3, 0.3, 0.32, 1.0))
    return c


def truck(c=None):
    return _vehicle(c, [(6, 92), (6, 56), (86, 56), (86, 92)],
                    [(86, 92), (86, 42), (108, 42), (122, 62), (122, 92)], [28, 64, 104],
                    (0.62, 0.14, 0.1, 1.0))


def hauler(c=None):
    return _vehicle(c, [(4, 92), (4, 50), (88, 50), (88, 92)],
                    [(88, 92), (88, 34), (110, 34), (124, 54), (124, 92)], [22, 50, 106],
                    (0.18, 0.22, 0.36, 1.0), 12)


def card(width, height, color, icon):
    """A shop or garage card: a panel darkening downwards, the item drawn large and faint at
    its right so the card's own texts stay readable over it."""
    c = Canvas(width, height)
    steps = 12
    for k in range(steps):
        y0, y1 = height * k / steps, height * (k + 1) / steps + 0.5
        f = 1.15 - 0.35 * k / steps
        c.polygon([(0, y0), (width, y0), (width, y1), (0, y1)],
                  tuple(min(1.0, v * f) for v in color) + (1.0,))
    side = height * 0.95
    c.place = (side / 128, width - side - height * 0.02, height * 0.03)
    c.fade = 0.45
    icon(c)
    return c


CARDS = {
    "cardKnife": (296, 210, knife), "cardSword": (296, 210, sword),
    "cardSpear": (296, 210, spear), "cardMask": (296, 210, mask),
    "cardJeep": (296, 140, jeep), "cardBuggy": (296, 140, buggy),
    "cardTruck": (296, 140, truck), "cardHauler": (296, 140, hauler),
}
CARD_COLOR = (0.16, 0.27, 0.18)

ICONS = {
    "star": star, "starEmpty": star_empty, "padlock": padlock, "coin": coin,
    "iconKnife": knife, "iconSword": sword, "iconSpear": spear, "iconAxe": axe,
    "iconMask": mask, "iconRadio": radio, "iconJeep": jeep, "iconBuggy": buggy,
    "iconTruck": truck, "iconHauler": hauler,
}


def build():
    """{path under assets/: bytes}: each icon's PNG and the Picture asset naming it."""
    files = {}
    drawn = {name: draw().encode() for name, draw in ICONS.items()}
    drawn.update({name: card(w, h, CARD_COLOR, icon).encode()
                  for name, (w, h, icon) in CARDS.items()})
    for name, data in drawn.items():
        files["pictures/ui/%s.png" % name] = data
        files["pictures/ui/%s.json" % name] = (
            '{ "type": "Picture", "fields": { "file": "pictures/ui/%s.png" } }\n' % name).encode()
    return files

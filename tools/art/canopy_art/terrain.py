"""The island's terrain: a height field over 640 m x 640 m, flat at height 0 wherever the
levels are played (the south half of the old ground and the north interior, which hold every
place and way of the levels), hills rising north, east and west of it, the river's valley
through them, and beaches falling into the sea; the ground's layers (dirt trails, sand,
mud, rock) as a picture over the same area; and the water surfaces of the river, the swamp
and the sea, which follow the ground.

The height file (`.terrain`, little-endian): "CNTR", version 1, samples per side (u32),
spacing (f32), the world x and z of sample 0 (f32, f32), metres per step (f32), the step
that is height 0 (u32), then samples x samples heights as u16 steps, rows along +z, each row
along +x."""
import math
import struct

from . import island as I
from . import png
from .gltf import Material, Model
from .mesh import Mesh
from .noise import fbm, polyline_distance, rect_distance, smoothstep

SAMPLES = 257
SPACING = 2.5
ORIGIN = (-320.0, -320.0)
STEP = 0.001
ZERO = 16384
LAYER_SIZE = 1024
# The island's outline: beyond it the ground falls into the sea.
OUTLINE = (-212.0, -212.0, 212.0, 292.0)
RIVER_BED = -1.6
SEA_FLOOR = -5.5

WATER = Material("Water", (0.08, 0.22, 0.24, 1.0), surface="water")
SWAMP_WATER = Material("SwampWater", (0.22, 0.28, 0.14, 1.0), surface="water")


def flat_distance(x, z):
    return min(rect_distance(x, z, I.FLAT_SOUTH), rect_distance(x, z, I.FLAT_NORTH))


def coast(x, z):
    """Above 0 beyond the island's outline, with a ragged edge."""
    x0, z0, x1, z1 = OUTLINE
    edge = max(x0 - x, x - x1, z0 - z, z - z1)
    return edge + 14 * (fbm(x / 60, z / 60, 41) - 0.5)


def height(x, z):
    d = flat_distance(x, z)
    if d == 0:
        return 0.0
    north = smoothstep(120, 260, z)
    hills = (3 + 44 * fbm(x / 140, z / 140, 7) ** 1.6 + 9 * fbm(x / 40, z / 40, 13)) * \
        (0.6 + 0.6 * north)
    land = smoothstep(0, 50, d) * hills
    carve = (1 - smoothstep(I.RIVER_HALF_WIDTH + 2, I.RIVER_HALF_WIDTH + 20,
                            polyline_distance(x, z, I.RIVER))) * smoothstep(0, 20, d)
    land += (RIVER_BED - land) * carve
    sea = smoothstep(-6, 30, coast(x, z)) * smoothstep(0, 8, d)
    h = land + (SEA_FLOOR - land) * sea
    if max(abs(x), abs(z)) <= I.GROUND_HALF:
        h = max(h, I.GROUND_BOTTOM)
    return h


class HeightGrid:
    def __init__(self):
        self.heights = [[height(ORIGIN[0] + i * SPACING, ORIGIN[1] + j * SPACING)
                         for i in range(SAMPLES)] for j in range(SAMPLES)]

    def at(self, x, z):
        """Bilinear between the samples, as the game reads them."""
        fx = min(max((x - ORIGIN[0]) / SPACING, 0.0), SAMPLES - 1.001)
        fz = min(max((z - ORIGIN[1]) / SPACING, 0.0), SAMPLES - 1.001)
        i, j = int(fx), int(fz)
        tx, tz = fx - i, fz - j
        h = self.heights
        top = h[j][i] + (h[j][i + 1] - h[j][i]) * tx
        bottom = h[j + 1][i] + (h[j + 1][i + 1] - h[j + 1][i]) * tx
        return top + (bottom - top) * tz

    def slope(self, x, z):
        dx = self.at(x + 1.25, z) - self.at(x - 1.25, z)
        dz = self.at(x, z + 1.25) - self.at(x, z - 1.25)
        return math.hypot(dx, dz) / 2.5

    def encode(self):
        codes = []
        for row in self.heights:
            for h in row:
                codes.append(max(0, min(65535, ZERO + round(h / STEP))))
        header = struct.pack("<4sIIffffI", b"CNTR", 1, SAMPLES, SPACING, ORIGIN[0], ORIGIN[1],
                             STEP, ZERO)
        return header + struct.pack("<%dH" % len(codes), *codes)


def _stamp(channel, points, radius, soft, strength=255):
    """Raises a layer along a polyline (or round a point) to `strength`, fading over `soft`."""
    texel = (SAMPLES - 1) * SPACING / LAYER_SIZE
    xs = [p[0] for p in points]
    zs = [p[1] for p in points]
    reach = radius + soft
    i0 = max(0, int((min(xs) - reach - ORIGIN[0]) / texel))
    i1 = min(LAYER_SIZE - 1, int((max(xs) + reach - ORIGIN[0]) / texel) + 1)
    j0 = max(0, int((min(zs) - reach - ORIGIN[1]) / texel))
    j1 = min(LAYER_SIZE - 1, int((max(zs) + reach - ORIGIN[1]) / texel) + 1)
    for j in range(j0, j1 + 1):
        z = ORIGIN[1] + (j + 0.5) * texel
        for i in range(i0, i1 + 1):
            x = ORIGIN[0] + (i + 0.5) * texel
            d = polyline_distance(x, z, points) if len(points) > 1 else \
                math.hypot(x - points[0][0], z - points[0][1])
            d += 1.5 * (fbm(x / 3, z / 3, 77) - 0.5)
            v = int(strength * (1 - smoothstep(radius, radius + soft, d)))
            k = j * LAYER_SIZE + i
            if v > channel[k]:
                channel[k] = v


def _slopes_and_shores(grid, rock, sand):
    texel = (SAMPLES - 1) * SPACING / LAYER_SIZE
    for j in range(0, LAYER_SIZE):
        z = ORIGIN[1] + (j + 0.5) * texel
        for i in range(0, LAYER_SIZE):
            x = ORIGIN[0] + (i + 0.5) * texel
            if flat_distance(x, z) == 0:
                continue
            h = grid.at(x, z)
            k = j * LAYER_SIZE + i
            rock[k] = int(255 * max(smoothstep(0.55, 1.0, grid.slope(x, z)),
                                    smoothstep(24, 34, h) * 0.6))
            if h < 1.2 and coast(x, z) > -14:
                sand[k] = max(sand[k], int(255 * (1 - smoothstep(0.4, 1.2, h))))


def layers(grid):
    n = LAYER_SIZE * LAYER_SIZE
    dirt, sand, mud, rock = bytearray(n), bytearray(n), bytearray(n), bytearray(n)
    _slopes_and_shores(grid, rock, sand)
    _stamp(sand, I.RIVER, I.RIVER_HALF_WIDTH + 3.5, 2.5)
    _stamp(sand, [I.LAGOON[0]], I.LAGOON[1] + 4, 3)
    _stamp(mud, I.RIVER, I.RIVER_HALF_WIDTH + 0.5, 1.5)
    _stamp(mud, [I.LAGOON[0]], I.LAGOON[1], 2)
    x0, z0, x1, z1 = I.SWAMP_MUD
    _stamp(mud, [((x0 + x1) / 2, z0 + 6), ((x0 + x1) / 2, z1 - 6)], (x1 - x0) / 2 - 4, 6, 220)
    for trail in I.TRAILS:
        _stamp(dirt, trail, 1.6, 1.4, 230)
    for centre, radius in I.CLEARINGS:
        _stamp(dirt, [centre], radius, 4, 200)
    # Under the water the bed is mud, not the banks' sand.
    sand = bytearray(max(0, s - m) for s, m in zip(sand, mud))
    pixels = bytearray(4 * n)
    pixels[0::4], pixels[1::4], pixels[2::4], pixels[3::4] = dirt, sand, mud, rock
    return png.encode(LAYER_SIZE, LAYER_SIZE, bytes(pixels))


def _resampled(points, step):
    out = []
    for a, b in zip(points, points[1:]):
        length = math.hypot(b[0] - a[0], b[1] - a[1])
        count = max(1, int(length / step))
        for k in range(count):
            t = k / count
            out.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
    out.append(points[-1])
    return out


def _river_half_width(x, z):
    (lx, lz), radius = I.LAGOON
    lagoon = 1 - smoothstep(radius * 0.6, radius * 1.6, math.hypot(x - lx, z - lz))
    return I.RIVER_HALF_WIDTH + (radius - I.RIVER_HALF_WIDTH) * lagoon


def river(grid):
    """The river's surface: a strip along its course, as wide as its swimming zones where the
    levels cross it, opening into the lagoon, falling with its valley to the sea."""
    mesh = Mesh()
    centre = _resampled(I.RIVER, 4.0)
    rows = []
    for k, (x, z) in enumerate(centre):
        a, b = centre[max(k - 1, 0)], centre[min(k + 1, len(centre) - 1)]
        tx, tz = b[0] - a[0], b[1] - a[1]
        m = math.hypot(tx, tz)
        nx, nz = -tz / m, tx / m  # Left of the flow.
        y = max(I.SEA_LEVEL, min(I.RIVER_SURFACE, grid.at(x, z) + 1.2))
        half = _river_half_width(x, z)
        row = []
        for offset, alpha in ((-half - 1.5, 0.0), (-half, 0.85), (0.0, 0.95), (half, 0.85),
                              (half + 1.5, 0.0)):
            row.append(mesh.vertex((x + nx * offset, y, z + nz * offset), (0, 1, 0),
                                   (1, 1, 1, alpha)))
        rows.append(row)
    for r0, r1 in zip(rows, rows[1:]):
        for c in range(4):
            # Rows run downstream and each row from left to right bank: this turns up.
            mesh.face(r0[c], r0[c + 1], r1[c + 1])
            mesh.face(r0[c], r1[c + 1], r1[c])
    return Model("River").level([(WATER, mesh)])


def sea(grid):
    """The sea round the island: fine cells along the coast, their alpha by the water's
    depth, and a wide ring of large cells out to the horizon."""
    mesh = Mesh()
    cell = 8.0
    half = (SAMPLES - 1) * SPACING / 2

    corners_made = {}

    def corner(x, z):
        if (x, z) not in corners_made:
            depth = I.SEA_LEVEL - grid.at(x, z) if abs(x) <= half and abs(z) <= half else 6.0
            alpha = max(0.0, min(1.0, depth / 2.5)) * 0.9
            corners_made[(x, z)] = mesh.vertex((x, I.SEA_LEVEL, z), (0, 1, 0), (1, 1, 1, alpha))
        return corners_made[(x, z)]

    count = int(2 * half / cell)
    for j in range(count):
        for i in range(count):
            x, z = -half + i * cell, -half + j * cell
            corners = [(x, z), (x + cell, z), (x + cell, z + cell), (x, z + cell)]
            if min(grid.at(cx, cz) for cx, cz in corners) > I.SEA_LEVEL + 0.3:
                continue
            a, b, c, d = (corner(cx, cz) for cx, cz in corners)
            mesh.face(a, d, c)
            mesh.face(a, c, b)
    far = 1600.0
    ring = [(-far, -far), (far, -far), (far, far), (-far, far)]
    inner = [(-half, -half), (half, -half), (half, half), (-half, half)]
    for k in range(4):
        p = [ring[k], ring[(k + 1) % 4], inner[(k + 1) % 4], inner[k]]
        a, b, c, d = (mesh.vertex((x, I.SEA_LEVEL, z), (0, 1, 0), (1, 1, 1, 0.9)) for x, z in p)
        mesh.face(a, d, c)
        mesh.face(a, c, b)
    return Model("Sea").level([(WATER, mesh)])


def swamp():
    """Level four's two pools between the quicksand, murky and still."""
    mesh = Mesh()
    for (cx, cz), (rx, rz) in I.SWAMP_POOLS:
        middle = mesh.vertex((cx, 0.12, cz), (0, 1, 0), (1, 1, 1, 0.95))
        inner, outer = [], []
        for k in range(16):
            a = 2 * math.pi * k / 16
            wobble = 1 + 0.12 * math.sin(a * 3 + cx)
            inner.append(mesh.vertex((cx + math.cos(a) * rx * wobble, 0.12,
                                      cz + math.sin(a) * rz * wobble), (0, 1, 0), (1, 1, 1, 0.9)))
            outer.append(mesh.vertex((cx + math.cos(a) * (rx * wobble + 1.2), 0.12,
                                      cz + math.sin(a) * (rz * wobble + 1.2)), (0, 1, 0),
                                     (1, 1, 1, 0.0)))
        for k in range(16):
            n = (k + 1) % 16
            mesh.face(middle, inner[n], inner[k])
            mesh.face(inner[k], inner[n], outer[n])
            mesh.face(inner[k], outer[n], outer[k])
    return Model("Swamp").level([(SWAMP_WATER, mesh)])


def build():
    """{path under assets/: bytes} of the terrain's files, its water and its planting."""
    from .gltf import encode
    from . import planting
    grid = HeightGrid()
    files = {"terrain/island.terrain": grid.encode(),
             "terrain/islandLayers.png": layers(grid),
             "models/river.glb": encode(river(grid)),
             "models/sea.glb": encode(sea(grid)),
             "models/swamp.glb": encode(swamp())}
    files.update(planting.build(grid)[0])
    return files

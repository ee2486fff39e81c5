"""The garage's showroom and the hub's turntable, and the ground of the test drive."""
import math

from . import palette as P
from .gltf import Material, Model
from .mesh import Affine, Mesh, beam, blob, box, cylinder, shade
from .rng import Random
from .structures import _flames

PLAIN = Material("Plain", (1.0, 1.0, 1.0, 1.0))
LAMP = Material("Lamp", (1.0, 0.9, 0.65, 1.0), surface="glowing")
FLAME = Material("Flame", P.FLAME, surface="glowing")


def showroom():
    """The garage: a concrete floor 40 m by 16 m with painted bays (its top at the origin's
    5 cm above, where the floor object stands), a timber back wall under a tin roof's edge,
    posts, hanging lamps and a rack of tyres."""
    rng = Random(401)
    mesh, lamp = Mesh(), Mesh()
    box(mesh, (-20, -0.05, -8), (20, 0.05, 8), (0.55, 0.53, 0.5, 1.0))
    for k in range(5):
        x = -10 + k * 5
        box(mesh, (x - 0.06, 0.05, -3), (x + 0.06, 0.06, 3), (0.85, 0.75, 0.3, 1.0))
    for k in range(11):
        x = -20 + k * 4
        box(mesh, (x, 0.05, 7.6), (x + 4, 5.0, 8.0), shade(P.WOOD, rng.uniform(0.8, 1.05)))
    for x in (-20, -10, 0, 10, 20):
        box(mesh, (x - 0.2, 0.05, 7.0), (x + 0.2, 5.2, 7.4), P.WOOD_DARK)
    box(mesh, (-20.5, 5.2, 4.0), (20.5, 5.35, 8.2), (0.6, 0.62, 0.64, 1.0))
    for x in (-7.5, -2.5, 2.5, 7.5):
        beam(mesh, (x, 5.2, 3.0), (x, 4.2, 3.0), 0.02, P.STEEL_DARK, segments=3)
        cylinder(mesh, Affine.translate(x, 3.9, 3.0), 0.35, 0.08, 0.3, 8, P.STEEL_DARK)
        cylinder(lamp, Affine.translate(x, 3.85, 3.0), 0.12, 0.12, 0.06, 8, (1, 1, 1, 1))
    for k in range(4):
        cylinder(mesh, Affine.translate(15.5, 0.05 + k * 0.32, 6.6), 0.4, 0.4, 0.3, 12, P.RUBBER)
        cylinder(mesh, Affine.translate(-15.5, 0.05, 6.6 - k * 0.9), 0.4, 0.4, 0.3, 12, P.RUBBER)
    return Model("Showroom").level([(PLAIN, mesh), (LAMP, lamp)])


def turntable():
    """The carousel's turning platform, 4.6 m across and 0.1 m thick, its middle at the
    origin, a ring of lamps round its edge."""
    mesh, lamp = Mesh(), Mesh()
    shades = [1.0 if k % 2 else 0.88 for k in range(24)]
    cylinder(mesh, Affine.translate(0.0, -0.05, 0.0), 2.3, 2.3, 0.1, 24, (0.42, 0.40, 0.38, 1.0),
             shades=shades)
    cylinder(mesh, Affine.translate(0.0, 0.05, 0.0), 1.9, 1.9, 0.01, 24, (0.5, 0.45, 0.35, 1.0))
    for k in range(12):
        a = 2 * math.pi * k / 12
        box(lamp, (math.cos(a) * 2.15 - 0.06, 0.04, math.sin(a) * 2.15 - 0.06),
            (math.cos(a) * 2.15 + 0.06, 0.07, math.sin(a) * 2.15 + 0.06), (1, 1, 1, 1))
    return Model("Turntable").level([(PLAIN, mesh), (LAMP, lamp)])


def drive_ground():
    """The test drive's ground: 200 m square of grass (its top at the origin's half metre
    above, where the ground object stands), a dirt track round the middle, rocks, logs and
    torches at the track's side."""
    rng = Random(411)
    mesh, fire = Mesh(), Mesh()
    cells = 20
    for j in range(cells):
        for i in range(cells):
            x0, z0 = -100 + i * 10, -100 + j * 10
            g = rng.uniform(0.85, 1.1)
            mesh.quad((x0, 0.5, z0), (x0, 0.5, z0 + 10), (x0 + 10, 0.5, z0 + 10), (x0 + 10, 0.5, z0),
                      shade((0.34, 0.5, 0.2, 1.0), g))
    segments = 48
    for k in range(segments):
        a0, a1 = 2 * math.pi * k / segments, 2 * math.pi * (k + 1) / segments
        pts = []
        for a in (a0, a1):
            r_in, r_out = 38 + 6 * math.sin(a * 3), 46 + 6 * math.sin(a * 3)
            pts.append(((math.cos(a) * r_in, math.sin(a) * r_in * 0.7),
                        (math.cos(a) * r_out, math.sin(a) * r_out * 0.7)))
        (i0, o0), (i1, o1) = pts
        mesh.quad((i0[0], 0.51, i0[1]), (i1[0], 0.51, i1[1]), (o1[0], 0.51, o1[1]),
                  (o0[0], 0.51, o0[1]), shade(P.MUD, rng.uniform(1.2, 1.5)))
    for k in range(16):
        a = 2 * math.pi * k / 16 + rng.jitter(0.1)
        r = 52 + 6 * math.sin(a * 3)
        p = (math.cos(a) * r, 0.5, math.sin(a) * r * 0.7)
        if k % 4 == 0:
            cylinder(mesh, Affine.translate(p[0], 0.5, p[2]), 0.08, 0.07, 1.6, 5, P.WOOD_DARK)
            _flames(fire, rng, (p[0], 2.15, p[2]), 0.45)
        else:
            blob(mesh, Affine.translate(p[0], 0.6, p[2]), rng.uniform(0.5, 1.2),
                 shade(P.STONE, rng.uniform(0.8, 1.1)), rng, rings=3, segments=6, flat_bottom=True)
    return Model("DriveGround").level([(PLAIN, mesh), (FLAME, fire)])


MODELS = {
    "showroom": showroom,
    "turntable": turntable,
    "driveGround": drive_ground,
}

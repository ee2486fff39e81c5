"""The garage's vehicles: the jeep, the buggy, the truck and the hauler, each body one model
placed on the vehicle's Body object (built about the vehicle's root, between its wheels on
the ground, then moved by the Body's place), and the wheel and the strut every vehicle's
suspension corners share."""
import math

from . import palette as P
from .gltf import Material, Model
from .mesh import Affine, Mesh, beam, box, cylinder, shade

PAINT = Material("Paint", (1.0, 1.0, 1.0, 1.0))
TRIM = Material("Trim", (1.0, 1.0, 1.0, 1.0))
GLASS = Material("Glass", (0.55, 0.7, 0.78, 0.55), surface="translucent", double_sided=True)
LAMP = Material("Lamp", (1.0, 0.95, 0.75, 1.0), surface="glowing")


def extrude(mesh, profile, half_width, color, side_shade=0.82):
    """A solid whose side outline (z, y), from the nose up and over to the tail (clockwise
    seen from +x), runs the width from -half_width to +half_width in x: the two sides and the
    strips between them."""
    profile = list(reversed(profile))
    right = [(half_width, y, z) for z, y in profile]
    left = [(-half_width, y, z) for z, y in profile]
    mesh.polygon(right, shade(color, side_shade))
    mesh.polygon(list(reversed(left)), shade(color, side_shade))
    n = len(profile)
    for i in range(n):
        j = (i + 1) % n
        mesh.quad(left[i], left[j], right[j], right[i], color)


def _lights(lamp, x, y, z, facing):
    for side in (-1, 1):
        box(lamp, (side * x - 0.12, y - 0.07, z), (side * x + 0.12, y + 0.07, z + facing * 0.04),
            (1.0, 0.95, 0.75, 1.0))


def _finish(name, body_y, paint, trim, glass, lamp):
    """The model of parts built about the root, moved to sit on the Body object."""
    move = Affine.translate(0.0, -body_y, 0.0)
    parts = []
    for material, mesh in ((PAINT, paint), (TRIM, trim), (GLASS, glass), (LAMP, lamp)):
        placed = Mesh()
        placed.extend(mesh, move)
        parts.append((material, placed))
    return Model(name).level(parts)


def jeep():
    paint, trim, glass, lamp = Mesh(), Mesh(), Mesh(), Mesh()
    green = (0.30, 0.42, 0.20, 1.0)
    # Side outline (z, y), turning counter-clockwise seen from +x: low nose to tail.
    extrude(paint, [(1.8, 0.75), (1.8, 1.2), (1.0, 1.35), (-1.8, 1.35), (-1.8, 0.75)], 0.9, green)
    extrude(paint, [(0.45, 1.35), (-1.25, 1.35), (-1.25, 1.95), (0.2, 1.95)], 0.8, shade(green, 0.9))
    for x in (-0.78, 0.78):
        beam(trim, (x, 1.35, 0.55), (x, 1.9, 0.25), 0.035, P.STEEL_DARK, segments=4)
    glass.two_sided([(-0.75, 1.38, 0.52), (0.75, 1.38, 0.52), (0.75, 1.88, 0.26), (-0.75, 1.88, 0.26)],
                    (1, 1, 1, 1))
    box(trim, (-0.95, 0.7, 1.8), (0.95, 0.9, 1.95), P.STEEL_DARK)
    box(trim, (-0.95, 0.7, -1.95), (0.95, 0.9, -1.8), P.STEEL_DARK)
    for x in (-0.92, 0.92):
        box(trim, (x - 0.05, 0.78, -1.7), (x + 0.05, 0.84, 1.7), P.STEEL_DARK)
    cylinder(trim, Affine.translate(0.0, 1.2, -1.85) @ Affine.rotate_x(-90), 0.35, 0.35, 0.25, 10,
             P.RUBBER)
    _lights(lamp, 0.6, 1.1, 1.8, 1)
    return _finish("Jeep", 1.05, paint, trim, glass, lamp)


def buggy():
    paint, trim, glass, lamp = Mesh(), Mesh(), Mesh(), Mesh()
    orange = (0.92, 0.48, 0.10, 1.0)
    extrude(paint, [(1.5, 0.78), (1.5, 0.95), (0.6, 1.2), (-1.1, 1.2), (-1.5, 1.05), (-1.5, 0.75)],
            0.72, orange)
    box(trim, (-0.45, 1.15, -0.5), (0.45, 1.25, 0.1), P.RUBBER)
    box(trim, (-0.45, 1.2, -0.5), (0.45, 1.65, -0.38), P.RUBBER)
    for x in (-0.62, 0.62):
        beam(trim, (x, 1.2, -0.65), (x, 1.95, -0.55), 0.05, P.STEEL_DARK, segments=5)
        beam(trim, (x, 1.95, -0.55), (x, 1.85, 0.35), 0.05, P.STEEL_DARK, segments=5)
        beam(trim, (x, 1.85, 0.35), (x, 1.2, 0.7), 0.05, P.STEEL_DARK, segments=5)
    beam(trim, (-0.62, 1.95, -0.55), (0.62, 1.95, -0.55), 0.05, P.STEEL_DARK, segments=5)
    beam(trim, (-0.62, 1.85, 0.35), (0.62, 1.85, 0.35), 0.05, P.STEEL_DARK, segments=5)
    box(trim, (-0.8, 0.72, 1.45), (0.8, 0.85, 1.6), P.STEEL_DARK)
    _lights(lamp, 0.45, 1.0, 1.5, 1)
    return _finish("Buggy", 0.95, paint, trim, glass, lamp)


def truck():
    paint, trim, glass, lamp = Mesh(), Mesh(), Mesh(), Mesh()
    red = (0.62, 0.14, 0.10, 1.0)
    extrude(paint, [(2.2, 0.7), (2.2, 1.5), (-2.2, 1.5), (-2.2, 0.7)], 1.0, shade(red, 0.8))
    extrude(paint, [(2.15, 1.5), (2.15, 2.05), (1.85, 2.45), (0.6, 2.45), (0.6, 1.5)], 0.95, red)
    glass.two_sided([(-0.85, 2.0, 2.17), (0.85, 2.0, 2.17), (0.85, 2.38, 1.9), (-0.85, 2.38, 1.9)],
                    (1, 1, 1, 1))
    box(trim, (-0.97, 1.5, -2.15), (0.97, 1.6, 0.5), shade(P.WOOD, 0.9))
    for z in (-2.1, -1.3, -0.5, 0.3):
        for x in (-0.95, 0.95):
            beam(trim, (x, 1.6, z), (x, 2.2, z), 0.04, P.WOOD_DARK, segments=4)
    for x in (-0.95, 0.95):
        beam(trim, (x, 2.2, -2.1), (x, 2.2, 0.3), 0.04, P.WOOD_DARK, segments=4)
    box(trim, (-0.8, 1.6, -1.9), (0.2, 2.0, -1.1), P.THATCH_DARK)
    box(trim, (-1.05, 0.65, 2.2), (1.05, 0.85, 2.35), P.STEEL_DARK)
    _lights(lamp, 0.7, 1.3, 2.2, 1)
    return _finish("Truck", 1.1, paint, trim, glass, lamp)


def hauler():
    paint, trim, glass, lamp = Mesh(), Mesh(), Mesh(), Mesh()
    blue = (0.16, 0.20, 0.34, 1.0)
    extrude(paint, [(2.8, 0.75), (2.8, 1.65), (-2.8, 1.65), (-2.8, 0.75)], 1.2, shade(blue, 0.8))
    extrude(paint, [(2.75, 1.65), (2.75, 2.45), (2.45, 2.75), (1.1, 2.75), (1.1, 1.65)], 1.15, blue)
    glass.two_sided([(-1.0, 2.4, 2.77), (1.0, 2.4, 2.77), (1.0, 2.7, 2.5), (-1.0, 2.7, 2.5)],
                    (1, 1, 1, 1))
    extrude(trim, [(0.7, 1.65), (0.7, 2.35), (-2.7, 2.35), (-2.7, 1.65)], 1.15,
            (0.48, 0.40, 0.28, 1.0))
    for z in (-2.2, -1.5, -0.8, -0.1, 0.6):
        box(trim, (-1.17, 1.7, z - 0.04), (1.17, 2.37, z + 0.04), P.WOOD_DARK)
    cylinder(trim, Affine.translate(0.9, 2.75, 1.5), 0.07, 0.07, 0.6, 6, P.STEEL_DARK)
    box(trim, (-1.25, 0.7, 2.8), (1.25, 0.95, 2.95), P.STEEL)
    _lights(lamp, 0.85, 1.4, 2.8, 1)
    return _finish("Hauler", 1.2, paint, trim, glass, lamp)


def wheel():
    """A wheel of radius 0.4 and width 0.3, its axle along y like the suspension's wheel object
    (which stands turned on its side): the tyre, the rim and the hub."""
    tyre, rim = Mesh(), Mesh()
    shades = [1.0 if k % 2 else 0.8 for k in range(14)]
    cylinder(tyre, Affine.translate(0.0, -0.15, 0.0), 0.4, 0.4, 0.3, 14, P.RUBBER, shades=shades)
    cylinder(rim, Affine.translate(0.0, -0.155, 0.0), 0.24, 0.24, 0.31, 10, P.STEEL)
    cylinder(rim, Affine.translate(0.0, -0.17, 0.0), 0.08, 0.08, 0.34, 6, P.STEEL_DARK)
    return Model("Wheel").level([(TRIM, tyre), (TRIM, rim)])


def strut():
    """A suspension strut 0.5 m long, its middle at the origin: a rod in a coiled spring."""
    metal = Mesh()
    cylinder(metal, Affine.translate(0.0, -0.25, 0.0), 0.03, 0.03, 0.5, 6, P.STEEL)
    cylinder(metal, Affine.translate(0.0, -0.25, 0.0), 0.05, 0.05, 0.12, 6, P.STEEL_DARK)
    turns, steps = 5, 40
    points = []
    for k in range(steps + 1):
        a = 2 * math.pi * turns * k / steps
        points.append((math.cos(a) * 0.06, -0.12 + 0.34 * k / steps, math.sin(a) * 0.06))
    for a, b in zip(points, points[1:]):
        beam(metal, a, b, 0.012, (0.75, 0.2, 0.1, 1.0), segments=3)
    return Model("Strut").level([(TRIM, metal)])


MODELS = {
    "jeep": jeep,
    "buggy": buggy,
    "truck": truck,
    "hauler": hauler,
    "wheel": wheel,
    "strut": strut,
}

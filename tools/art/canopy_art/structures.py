"""What people built on the island: the ruins' walls, the temple's walls and its shrine, the
hut, the camp's tents, fire and logs, the rope bridge over the ford, the lookout and its
ladder, and the fence at the ladder's foot. Each model stands where its object's renderer
stood, at the size of the object's collider where it has one."""
import math

from . import palette as P
from .gltf import Material, Model
from .mesh import Affine, Mesh, beam, blob, box, cylinder, oriented_box, shade
from .rng import Random

STONEWORK = Material("Stonework", (1.0, 1.0, 1.0, 1.0))
WOOD = Material("Wood", (1.0, 1.0, 1.0, 1.0))
THATCH = Material("Thatch", (1.0, 1.0, 1.0, 1.0), double_sided=True)
CLOTH = Material("Cloth", (1.0, 1.0, 1.0, 1.0), double_sided=True)
FLAME = Material("Flame", P.FLAME, surface="glowing")
LEAVES = Material("Leaves", (1.0, 1.0, 1.0, 1.0))


def _blocks(mesh, rng, length, height, thickness, color, block=0.7, course=0.45, crumble=0.0,
            gap=0.03):
    """A wall of stone blocks along x, centred on the origin, base at -height / 2; the top
    courses break away by `crumble` (0 whole, 1 ruined)."""
    courses = max(1, round(height / course))
    h = height / courses
    y0 = -height / 2
    for c in range(courses):
        offset = (c % 2) * block / 2
        x = -length / 2 - offset
        while x < length / 2:
            w = block * rng.uniform(0.8, 1.2)
            x0, x1 = max(x, -length / 2), min(x + w, length / 2)
            x = x + w
            if x1 - x0 < 0.1:
                continue
            top = y0 + (c + 1) * h
            if crumble and c >= courses - 2 and rng.random() < crumble * (0.4 + 0.3 * (c - courses + 2)):
                continue
            depth = thickness / 2 * rng.uniform(0.92, 1.0)
            box(mesh, (x0 + gap, y0 + c * h + gap, -depth), (x1 - gap, top - gap, depth),
                shade(color, rng.uniform(0.85, 1.1)))
    # The core behind the gaps, a little lower than the wall.
    core = height * (0.7 if crumble else 0.98)
    box(mesh, (-length / 2 + 0.05, y0, -thickness / 2 + 0.06),
        (length / 2 - 0.05, y0 + core, thickness / 2 - 0.06), shade(color, 0.6))


def _wall_model(name, seed, length, height, thickness, along_z, crumble, color, moss=False):
    rng = Random(seed)
    mesh, green = Mesh(), Mesh()
    part = Mesh()
    _blocks(part, rng, length, height, thickness, color, crumble=crumble)
    turn = Affine.rotate_y(90) if along_z else Affine()
    mesh.extend(part, turn)
    if moss:
        for _ in range(int(length)):
            x = rng.uniform(-length / 2, length / 2)
            p = turn.point((x, height / 2 * rng.uniform(0.2, 0.9), thickness / 2))
            blob(green, Affine.translate(*p) @ Affine.scale(1.0, 0.6, 0.5), rng.uniform(0.15, 0.35),
                 P.MOSS, rng, rings=2, segments=5)
    return Model(name).level([(STONEWORK, mesh), (LEAVES, green)])


def ruin_walls():
    """The three walls of level one's ruins, as their objects stand (long along z, x, z) and
    as large, centred, their tops broken."""
    return {
        "ruinWallWest": lambda: _wall_model("RuinWallWest", 201, 5.0, 1.5, 0.6, True, 0.6,
                                            P.STONE_WARM, True),
        "ruinWallSouth": lambda: _wall_model("RuinWallSouth", 202, 6.0, 1.0, 0.6, False, 0.5,
                                             P.STONE_WARM, True),
        "ruinWallEast": lambda: _wall_model("RuinWallEast", 203, 3.0, 2.0, 0.6, True, 0.7,
                                            P.STONE_WARM, True),
    }


def rubble():
    """Fallen blocks, about 1.2 m across, low on the ground round the middle."""
    rng = Random(211)
    mesh = Mesh()
    for k in range(6):
        a = 2 * math.pi * k / 6 + rng.jitter(0.5)
        d = rng.uniform(0.0, 0.45)
        size = (rng.uniform(0.25, 0.45), rng.uniform(0.15, 0.3), rng.uniform(0.25, 0.4))
        oriented_box(mesh, Affine.translate(math.cos(a) * d, -0.2 + size[1] / 2, math.sin(a) * d)
                     @ Affine.rotate_y(rng.uniform(0, 90)) @ Affine.rotate_z(rng.jitter(15)),
                     size, shade(P.STONE_WARM, rng.uniform(0.8, 1.05)))
    return Model("Rubble").level([(STONEWORK, mesh)])


def ruin_pillar():
    """A broken column: scenery round the ruins."""
    rng = Random(221)
    mesh, green = Mesh(), Mesh()
    box(mesh, (-0.45, 0.0, -0.45), (0.45, 0.3, 0.45), shade(P.STONE_WARM, 0.9))
    for k in range(3):
        h0, h1 = 0.3 + k * 0.55, 0.3 + (k + 1) * 0.55 - 0.03
        cylinder(mesh, Affine.translate(rng.jitter(0.03), h0, rng.jitter(0.03)), 0.3, 0.28,
                 h1 - h0, 8, shade(P.STONE_WARM, rng.uniform(0.85, 1.05)))
    blob(green, Affine.translate(0.1, 1.9, 0.0) @ Affine.scale(1.0, 0.5, 1.0), 0.3, P.MOSS, rng,
         rings=3, segments=6)
    return Model("RuinPillar").level([(STONEWORK, mesh), (LEAVES, green)])


def _temple_wall(name, seed, length, along_z):
    """A temple wall 3 m high and 0.5 m thick: dressed blocks, a carved band, pillars at the
    ends and every 6 m."""
    rng = Random(seed)
    mesh = Mesh()
    part = Mesh()
    _blocks(part, rng, length, 2.6, 0.5, P.TEMPLE_STONE, block=0.9, course=0.52, gap=0.02)
    box(part, (-length / 2, 1.3, -0.3), (length / 2, 1.5, 0.3), shade(P.TEMPLE_STONE, 0.8))
    steps = max(1, round(length / 6))
    for k in range(steps + 1):
        x = -length / 2 + length * k / steps
        x = min(max(x, -length / 2 + 0.35), length / 2 - 0.35)
        box(part, (x - 0.35, -1.5, -0.35), (x + 0.35, 1.7, 0.35), shade(P.TEMPLE_STONE, 1.05))
        box(part, (x - 0.42, 1.7, -0.42), (x + 0.42, 1.95, 0.42), shade(P.TEMPLE_STONE, 0.9))
    mesh.extend(part, Affine.rotate_y(90) if along_z else Affine())
    return Model(name).level([(STONEWORK, mesh)])


def temple_walls():
    """The temple's three shapes of wall: south and north along x, east and the two halves of
    the west side along z."""
    return {
        "templeWallLong": lambda: _temple_wall("TempleWallLong", 231, 24.5, False),
        "templeWallEast": lambda: _temple_wall("TempleWallEast", 232, 24.0, True),
        "templeWallWest": lambda: _temple_wall("TempleWallWest", 233, 10.5, True),
    }


def temple_shrine():
    """A stepped altar with a carved head and two fire bowls: the temple court's heart."""
    rng = Random(241)
    stone, fire = Mesh(), Mesh()
    for k, (half, top) in enumerate(((1.4, 0.3), (1.1, 0.6), (0.8, 0.9))):
        box(stone, (-half, top - 0.3, -half), (half, top, half), shade(P.TEMPLE_STONE, 1 - 0.06 * k))
    box(stone, (-0.45, 0.9, -0.35), (0.45, 2.0, 0.35), shade(P.TEMPLE_STONE, 0.9))
    box(stone, (-0.55, 2.0, -0.45), (0.55, 2.3, 0.45), shade(P.TEMPLE_STONE, 1.05))
    box(stone, (-0.3, 1.5, -0.4), (-0.1, 1.65, -0.35), shade(P.STONE_DARK, 0.7))
    box(stone, (0.1, 1.5, -0.4), (0.3, 1.65, -0.35), shade(P.STONE_DARK, 0.7))
    for side in (-1, 1):
        x = side * 1.1
        cylinder(stone, Affine.translate(x, 0.6, -0.9), 0.12, 0.2, 0.5, 6, P.STONE_DARK)
        cylinder(stone, Affine.translate(x, 1.1, -0.9), 0.3, 0.25, 0.15, 8, P.STONE_DARK)
        _flames(fire, rng, (x, 1.22, -0.9), 0.35)
    return Model("TempleShrine").level([(STONEWORK, stone), (FLAME, fire)])


def _flames(mesh, rng, base, height):
    """Tongues of fire: crossed glowing blades, bright at the heart."""
    for k in range(4):
        a = math.radians(k * 45 + rng.jitter(10))
        c, s = math.cos(a), math.sin(a)
        w = height * 0.35
        h = height * rng.uniform(0.8, 1.2)
        mesh.two_sided([(base[0] - c * w, base[1], base[2] - s * w),
                        (base[0] + c * w, base[1], base[2] + s * w),
                        (base[0] + c * w * 0.2, base[1] + h, base[2] + s * w * 0.2)],
                       P.FLAME if k % 2 else P.FLAME_CORE, sways=(0.0, 0.0, 0.4))


def hut():
    """Level eight's hut, 4 m square and 3 m to the ridge like its collider, its middle at the
    origin: woven walls, a door, and a thatched roof that overhangs."""
    rng = Random(251)
    wood, thatch = Mesh(), Mesh()
    for x0, z0, x1, z1 in ((-1.9, -1.9, 1.9, -1.75), (-1.9, 1.75, 1.9, 1.9),
                           (-1.9, -1.75, -1.75, 1.75), (1.75, -1.75, 1.9, 1.75)):
        box(wood, (x0, -1.5, z0), (x1, 0.6, z1), shade(P.THATCH_DARK, rng.uniform(0.9, 1.05)))
    for k in range(8):
        x = -1.9 + k * 3.8 / 7
        for z in (-1.95, 1.95):
            beam(wood, (x, -1.5, z), (x, 0.7, z), 0.08, P.WOOD_DARK, segments=4)
    box(wood, (-0.5, -1.5, -1.97), (0.5, 0.2, -1.9), shade(P.WOOD_DARK, 0.5))
    ridge = (0.0, 1.5, 0.0)
    eaves = [(-2.5, 0.4, -2.5), (2.5, 0.4, -2.5), (2.5, 0.4, 2.5), (-2.5, 0.4, 2.5)]
    for k in range(4):
        a, b = eaves[k], eaves[(k + 1) % 4]
        thatch.two_sided([a, b, ridge], shade(P.THATCH, 0.92 + 0.08 * (k % 2)))
        for t in (0.3, 0.6):
            lo = [a[i] + (ridge[i] - a[i]) * t for i in range(3)]
            hi = [b[i] + (ridge[i] - b[i]) * t for i in range(3)]
            beam(thatch, lo, hi, 0.05, P.THATCH_DARK, segments=3)
    beam(wood, (0.0, 1.4, 0.0), (0.0, 1.9, 0.0), 0.06, P.WOOD_DARK, segments=4)
    return Model("Hut").level([(WOOD, wood), (THATCH, thatch)])


def tent():
    """A camp tent: an A-frame of cloth on poles, 3 m across and 2 m high, its middle at the
    origin as the camp's tents stand."""
    cloth, wood = Mesh(), Mesh()
    front, back = -1.4, 1.4
    for z in (front, back):
        beam(wood, (-1.3, -1.0, z), (0.0, 1.05, z), 0.05, P.WOOD, segments=4)
        beam(wood, (1.3, -1.0, z), (0.0, 1.05, z), 0.05, P.WOOD, segments=4)
    beam(wood, (0.0, 1.0, front - 0.2), (0.0, 1.0, back + 0.2), 0.05, P.WOOD, segments=4)
    cloth.two_sided([(-1.3, -1.0, front), (-1.3, -1.0, back), (0.0, 1.0, back), (0.0, 1.0, front)],
                    P.CLOTH_CREAM)
    cloth.two_sided([(1.3, -1.0, back), (1.3, -1.0, front), (0.0, 1.0, front), (0.0, 1.0, back)],
                    shade(P.CLOTH_CREAM, 0.9))
    cloth.two_sided([(-1.3, -1.0, back), (1.3, -1.0, back), (0.0, 1.0, back)], P.CLOTH_ORANGE)
    cloth.two_sided([(-1.3, -1.0, front), (-0.35, -1.0, front), (0.0, -0.3, front),
                     (0.0, 1.0, front)], P.CLOTH_ORANGE)
    return Model("Tent").level([(CLOTH, cloth), (WOOD, wood)])


def campfire():
    """A fire in a ring of stones, logs crossed in it, its flames glowing; base on the ground."""
    rng = Random(261)
    stone, wood, fire = Mesh(), Mesh(), Mesh()
    for k in range(9):
        a = 2 * math.pi * k / 9
        blob(stone, Affine.translate(math.cos(a) * 0.55, 0.06, math.sin(a) * 0.55), 0.13,
             shade(P.STONE, rng.uniform(0.7, 1.0)), rng, rings=2, segments=5, flat_bottom=True)
    for k in range(4):
        a = math.radians(k * 45 + 10)
        c, s = math.cos(a), math.sin(a)
        beam(wood, (-c * 0.4, 0.05, -s * 0.4), (c * 0.4, 0.2, s * 0.4), 0.06, P.WOOD_DARK,
             segments=5)
    blob(fire, Affine.translate(0.0, 0.1, 0.0) @ Affine.scale(1.0, 0.3, 1.0), 0.3, P.EMBER, rng,
         rings=2, segments=6)
    _flames(fire, rng, (0.0, 0.1, 0.0), 0.8)
    _flames(fire, rng, (0.1, 0.1, 0.05), 0.55)
    return Model("Campfire").level([(STONEWORK, stone), (WOOD, wood), (FLAME, fire)])


def camp_logs():
    """Three logs to sit on round the camp's fire, on the ground."""
    wood = Mesh()
    for k in range(3):
        a = math.radians(k * 120 + 30)
        c, s = math.cos(a), math.sin(a)
        centre = (c * 1.6, 0.18, s * 1.6)
        side = (-s * 0.7, 0.0, c * 0.7)
        beam(wood, (centre[0] - side[0], 0.18, centre[2] - side[2]),
             (centre[0] + side[0], 0.18, centre[2] + side[2]), 0.18, P.WOOD, segments=7)
    return Model("CampLogs").level([(WOOD, wood)])


def bridge():
    """The rope bridge over the ford: planks across 6 m, 14 m long, its deck's top level with
    the ground (the model's origin is 5 cm under it, where the deck object stands), posts at
    its ends and ropes that sag between them."""
    rng = Random(271)
    wood, rope = Mesh(), Mesh()
    planks = 28
    for k in range(planks):
        z = -7 + (k + 0.5) * 14 / planks
        box(wood, (-2.9, -0.05, z - 0.2), (2.9, 0.05, z + 0.2), shade(P.WOOD, rng.uniform(0.8, 1.1)))
    for x in (-2.6, 2.6):
        box(wood, (x - 0.1, -0.12, -7.0), (x + 0.1, -0.05, 7.0), shade(P.WOOD_DARK, 0.9))
    for x in (-3.0, 3.0):
        for z in (-7.2, 7.2):
            cylinder(wood, Affine.translate(x, -0.6, z), 0.13, 0.11, 2.0, 6, P.WOOD_DARK)
        for height in (0.65, 1.05):
            points = []
            for k in range(9):
                t = k / 8
                sag = 0.25 * math.sin(math.pi * t)
                points.append((x, height + 0.05 - sag, -7.2 + 14.4 * t))
            for a, b in zip(points, points[1:]):
                beam(rope, a, b, 0.03, P.ROPE, segments=4)
        for k in range(1, 14):
            z = -7 + k
            sag = 0.25 * math.sin(math.pi * (z + 7.2) / 14.4)
            beam(rope, (x, 0.05, z), (x, 1.1 - sag, z), 0.015, P.ROPE, segments=3)
    return Model("RopeBridge").level([(WOOD, wood), (WOOD, rope)])


def lookout():
    """The lookout: a block of stone 10 m square and 4 m high as its collider (its middle at
    the origin), timber posts with torches at its corners and a railing round its top but for
    the ladder's gap on the south side."""
    rng = Random(281)
    stone, wood, fire = Mesh(), Mesh(), Mesh()
    for face, turn in ((0, 0), (1, 90), (2, 180), (3, 270)):
        part = Mesh()
        _blocks(part, rng, 10.0, 4.0, 0.6, P.STONE_WARM, block=1.2, course=0.6, gap=0.03)
        stone.extend(part, Affine.rotate_y(turn) @ Affine.translate(0.0, 0.0, -4.7))
    box(stone, (-4.9, -2.0, -4.9), (4.9, 1.95, 4.9), shade(P.STONE_WARM, 0.7))
    box(wood, (-5.0, 1.95, -5.0), (5.0, 2.05, 5.0), shade(P.WOOD, 0.9))
    for x in (-4.8, 4.8):
        for z in (-4.8, 4.8):
            cylinder(wood, Affine.translate(x, 2.0, z), 0.12, 0.1, 2.2, 6, P.WOOD_DARK)
            cylinder(wood, Affine.translate(x, 4.2, z), 0.2, 0.16, 0.2, 6, P.STONE_DARK)
            _flames(fire, rng, (x, 4.35, z), 0.5)
    rails = [((-4.8, -4.8), (-0.9, -4.8)), ((0.9, -4.8), (4.8, -4.8)), ((4.8, -4.8), (4.8, 4.8)),
             ((4.8, 4.8), (-4.8, 4.8)), ((-4.8, 4.8), (-4.8, -4.8))]
    for (x0, z0), (x1, z1) in rails:
        for height in (2.5, 3.0):
            beam(wood, (x0, height, z0), (x1, height, z1), 0.05, P.WOOD, segments=4)
    for x in (-0.9, 0.9):
        cylinder(wood, Affine.translate(x, 2.0, -4.8), 0.08, 0.08, 1.1, 5, P.WOOD_DARK)
    return Model("Lookout").level([(STONEWORK, stone), (WOOD, wood), (FLAME, fire)])


def ladder():
    """The lookout's ladder: two rails and rungs, 1.2 m wide and 4 m high, its middle at the
    origin as the ladder's rails stand."""
    wood = Mesh()
    for x in (-0.5, 0.5):
        oriented_box(wood, Affine.translate(x, 0.05, 0.0), (0.09, 4.1, 0.09), P.WOOD_DARK)
    for k in range(11):
        y = -1.8 + k * 0.36
        beam(wood, (-0.5, y, 0.0), (0.5, y, 0.0), 0.035, P.WOOD, segments=4)
    return Model("Ladder").level([(WOOD, wood)])


def fence():
    """The barricade at the ladder's foot: sharpened stakes and cross poles across 8 m, 2 m
    high and 3 m deep like its collider, its middle at the origin."""
    rng = Random(291)
    wood = Mesh()
    for row, z in enumerate((-1.0, 0.0, 1.0)):
        for k in range(17):
            x = -3.85 + k * 7.7 / 16 + rng.jitter(0.05)
            h = rng.uniform(1.6, 2.0) - 0.2 * abs(row - 1)
            lean = 0.2 * (row - 1)
            cylinder(wood, Affine.translate(x, -1.0, z) @ Affine.rotate_x(lean * 20), 0.09, 0.08,
                     h - 0.25, 5, shade(P.WOOD, rng.uniform(0.8, 1.05)))
            top = Affine.translate(x, -1.0, z) @ Affine.rotate_x(lean * 20) @ \
                Affine.translate(0.0, h - 0.25, 0.0)
            cylinder(wood, top, 0.08, 0.0, 0.25, 5, P.BARK_PALE)
    for y in (-0.3, 0.4):
        beam(wood, (-4.0, y, -1.1), (4.0, y + 0.1, -1.1), 0.07, P.WOOD_DARK, segments=5)
    return Model("Fence").level([(WOOD, wood)])


MODELS = {
    **ruin_walls(),
    **temple_walls(),
    "rubble": rubble,
    "ruinPillar": ruin_pillar,
    "templeShrine": temple_shrine,
    "hut": hut,
    "tent": tent,
    "campfire": campfire,
    "campLogs": camp_logs,
    "bridge": bridge,
    "lookout": lookout,
    "ladder": ladder,
    "fence": fence,
}

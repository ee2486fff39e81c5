"""Things a player carries or looks for: the knife, the sword and the spear (along +z,
centred, as the character's weapon objects hold them), and the marks of the mission zones:
a torch with a soft beam of light for a destination, a flag for the finish, a pennant where
a climb ends, quicksand, rapids and deep water where a level is failed, the finish arch, and
the glow under an item that lies waiting to be picked up."""
import math

from . import palette as P
from .gltf import Material, Model
from .mesh import Affine, Mesh, beam, blob, box, cylinder, ring, shade
from .rng import Random

METAL = Material("Metal", (1.0, 1.0, 1.0, 1.0))
WOOD = Material("Wood", (1.0, 1.0, 1.0, 1.0))
CLOTH = Material("Cloth", (1.0, 1.0, 1.0, 1.0), double_sided=True)
FLAME = Material("Flame", P.FLAME, surface="glowing")
MUD = Material("Mud", (1.0, 1.0, 1.0, 1.0))


def _blade(mesh, length, width, base_z, color, spine=0.012):
    """A flat blade from `base_z` forward, its edge tapering to a point."""
    tip = base_z + length
    for y, s in ((spine, 1.0), (-spine, -1.0)):
        pts = [(0.0, 0.0, base_z), (width / 2, 0.0, base_z + 0.03), (width / 2, 0.0, tip - width),
               (0.0, 0.0, tip), (-width / 2, 0.0, tip - width), (-width / 2, 0.0, base_z + 0.03)]
        pts = [(x, y, z) for x, _, z in pts]
        if s > 0:
            pts = list(reversed(pts))  # Counter-clockwise seen from above.
        mesh.polygon(pts, shade(color, 1.0 if s > 0 else 0.85))
    # The edges between the two faces.
    edge = [(0.0, base_z), (width / 2, base_z + 0.03), (width / 2, tip - width), (0.0, tip),
            (-width / 2, tip - width), (-width / 2, base_z + 0.03)]
    for (x0, z0), (x1, z1) in zip(edge, edge[1:] + edge[:1]):
        mesh.two_sided([(x0, -spine, z0), (x1, -spine, z1), (x1, spine, z1), (x0, spine, z0)],
                       shade(color, 0.7))


def knife():
    """The knife, 0.45 m: a leather-wrapped grip and a broad blade."""
    metal, wood = Mesh(), Mesh()
    _blade(metal, 0.28, 0.06, -0.05, P.STEEL)
    box(metal, (-0.045, -0.02, -0.07), (0.045, 0.02, -0.05), P.STEEL_DARK)
    cylinder(wood, Affine.translate(0.0, 0.0, -0.07) @ Affine.rotate_x(-90), 0.018, 0.02, 0.15, 6,
             P.LEATHER)
    return Model("Knife").level([(METAL, metal), (WOOD, wood)])


def sword():
    """The sword, 0.9 m: a long straight blade, a crossguard and a pommel."""
    metal, wood = Mesh(), Mesh()
    _blade(metal, 0.62, 0.07, -0.12, P.STEEL, spine=0.01)
    box(metal, (-0.1, -0.025, -0.14), (0.1, 0.025, -0.11), P.GOLD)
    cylinder(wood, Affine.translate(0.0, 0.0, -0.14) @ Affine.rotate_x(-90), 0.02, 0.022, 0.17, 6,
             P.LEATHER)
    blob(metal, Affine.translate(0.0, 0.0, -0.33), 0.035, P.GOLD, Random(301), rings=3, segments=5)
    return Model("Sword").level([(METAL, metal), (WOOD, wood)])


def spear():
    """The spear, 1.5 m: a wooden shaft with bindings and a leaf-shaped iron head."""
    metal, wood = Mesh(), Mesh()
    cylinder(wood, Affine.translate(0.0, 0.0, -0.75) @ Affine.rotate_x(90), 0.022, 0.02, 1.25, 6,
             P.WOOD)
    for z in (0.3, 0.42, -0.2):
        cylinder(wood, Affine.translate(0.0, 0.0, z) @ Affine.rotate_x(90), 0.027, 0.027, 0.05, 6,
                 P.ROPE)
    _blade(metal, 0.25, 0.07, 0.5, P.STEEL_DARK, spine=0.012)
    return Model("Spear").level([(METAL, metal), (WOOD, wood)])


def _beam_of_light(mesh, radius, height, color, segments=12):
    """A soft vertical column of light that fades upward: glowing and blended."""
    low = [(x, 0.0, z) for x, _, z in ring(radius, 0.0, segments)]
    high = [(x * 0.7, height, z * 0.7) for x, _, z in ring(radius, 0.0, segments)]
    for i in range(segments):
        j = (i + 1) % segments
        a = mesh.vertex(low[i], (0, 1, 0), (color[0], color[1], color[2], 0.42))
        b = mesh.vertex(low[j], (0, 1, 0), (color[0], color[1], color[2], 0.42))
        c = mesh.vertex(high[j], (0, 1, 0), (color[0], color[1], color[2], 0.0))
        d = mesh.vertex(high[i], (0, 1, 0), (color[0], color[1], color[2], 0.0))
        mesh.face(a, d, c)
        mesh.face(a, c, b)


def _ground_ring(mesh, inner, outer, color, y=0.03, segments=20):
    """A glowing ring on the ground, brightest at its inner edge."""
    a_in = ring(inner, y, segments)
    a_out = ring(outer, y, segments)
    for i in range(segments):
        j = (i + 1) % segments
        v = [mesh.vertex(a_in[i], (0, 1, 0), (color[0], color[1], color[2], 0.6)),
             mesh.vertex(a_in[j], (0, 1, 0), (color[0], color[1], color[2], 0.6)),
             mesh.vertex(a_out[j], (0, 1, 0), (color[0], color[1], color[2], 0.0)),
             mesh.vertex(a_out[i], (0, 1, 0), (color[0], color[1], color[2], 0.0))]
        mesh.face(v[0], v[3], v[2])
        mesh.face(v[0], v[2], v[1])


def _torch(wood, fire, rng, x, z, height):
    cylinder(wood, Affine.translate(x, 0.0, z), 0.06, 0.05, height, 6, P.WOOD_DARK)
    cylinder(wood, Affine.translate(x, height - 0.05, z), 0.1, 0.14, 0.2, 6, P.ROPE)
    from .structures import _flames
    _flames(fire, rng, (x, height + 0.15, z), 0.45)


GLOW_CYAN = (0.45, 0.95, 1.0, 1.0)
GLOW_GOLD = (1.0, 0.85, 0.35, 1.0)
GLOW_VIOLET = (0.85, 0.6, 1.0, 1.0)
BEAM = Material("Beam", (1.0, 1.0, 1.0, 0.5), surface="glowing", blend=True,
                double_sided=True)


def beacon():
    """A destination: a torch on a post beside a soft beam of light 1 m wide and 5 m high,
    a glowing ring round its foot."""
    rng = Random(311)
    wood, fire, light = Mesh(), Mesh(), Mesh()
    _torch(wood, fire, rng, 0.9, 0.0, 1.6)
    _beam_of_light(light, 0.55, 5.0, GLOW_CYAN)
    _ground_ring(light, 0.9, 1.8, GLOW_CYAN)
    return Model("Beacon").level([(WOOD, wood), (FLAME, fire), (BEAM, light)])


def finish_flag():
    """The finish of a task: a tall flag and a golden beam."""
    rng = Random(321)
    wood, cloth, fire, light = Mesh(), Mesh(), Mesh(), Mesh()
    cylinder(wood, Affine.translate(0.7, 0.0, 0.0), 0.05, 0.04, 3.2, 6, P.WOOD_DARK)
    points = []
    for k in range(6):
        t = k / 5
        points.append((0.7 + 1.2 * t, 3.1 - 0.05 * t, 0.08 * math.sin(t * 3)))
    for a, b in zip(points, points[1:]):
        cloth.two_sided([(a[0], a[1] - 0.7, a[2]), (b[0], b[1] - 0.7, b[2]), (b[0], b[1], b[2]),
                         (a[0], a[1], a[2])], P.CLOTH_RED, sways=(0.2, 0.4, 0.4, 0.2))
    _torch(wood, fire, rng, -0.8, 0.2, 1.3)
    _beam_of_light(light, 0.55, 5.0, GLOW_GOLD)
    _ground_ring(light, 0.9, 1.8, GLOW_GOLD)
    return Model("FinishFlag").level([(WOOD, wood), (CLOTH, cloth), (FLAME, fire), (BEAM, light)])


def climb_pennant():
    """Where a climb ends: a pennant on a short pole and a violet ring."""
    wood, cloth, light = Mesh(), Mesh(), Mesh()
    cylinder(wood, Affine.translate(0.0, 0.0, 0.0), 0.04, 0.035, 2.2, 6, P.WOOD_DARK)
    cloth.two_sided([(0.0, 2.15, 0.0), (0.9, 1.95, 0.0), (0.0, 1.7, 0.0)], (0.55, 0.3, 0.75, 1.0),
                    sways=(0.0, 0.5, 0.0))
    _ground_ring(light, 0.8, 1.6, GLOW_VIOLET)
    _beam_of_light(light, 0.4, 3.0, GLOW_VIOLET)
    return Model("ClimbPennant").level([(WOOD, wood), (CLOTH, cloth), (BEAM, light)])


def quicksand():
    """A patch of quicksand 4 m across: wet mud in rings, a few bubbles."""
    rng = Random(331)
    mud = Mesh()
    rings = [ring(r, 0.03 + 0.01 * k, 18, wobble=[rng.jitter(0.08) for _ in range(18)])
             for k, r in enumerate((2.2, 1.7, 1.1, 0.5))]
    colors = [(0.42, 0.34, 0.22, 1.0), (0.36, 0.28, 0.17, 1.0), (0.3, 0.23, 0.14, 1.0),
              (0.26, 0.2, 0.12, 1.0)]
    for k in range(len(rings) - 1):
        outer, inner = rings[k], rings[k + 1]
        for i in range(18):
            j = (i + 1) % 18
            mud.quad(outer[i], inner[i], inner[j], outer[j], colors[k])
    mud.polygon(list(reversed(rings[-1])), colors[-1])
    for _ in range(6):
        a = rng.uniform(0, 2 * math.pi)
        d = rng.uniform(0.2, 1.5)
        blob(mud, Affine.translate(math.cos(a) * d, 0.05, math.sin(a) * d) @ Affine.scale(1, 0.5, 1),
             rng.uniform(0.06, 0.14), (0.5, 0.42, 0.3, 1.0), rng, rings=2, segments=5)
    return Model("Quicksand").level([(MUD, mud)])


FOAM = Material("Foam", (1.0, 1.0, 1.0, 0.7), surface="translucent", double_sided=True)
DEEP = Material("Deep", (0.02, 0.08, 0.12, 0.55), surface="translucent", double_sided=True)


def _streaks(mesh, rng, count, length, y, color):
    for _ in range(count):
        x = rng.uniform(-2.0, 2.0)
        z = rng.uniform(-2.0, 2.0)
        w = rng.uniform(0.08, 0.2)
        mesh.two_sided([(x - length / 2, y, z - w), (x + length / 2, y, z - w * 0.5),
                        (x + length / 2, y, z + w * 0.5), (x - length / 2, y, z + w)], color)


def rapids():
    """White water where the river runs fast, just over its surface."""
    rng = Random(341)
    foam = Mesh()
    _streaks(foam, rng, 14, 1.3, 0.26, (1.0, 1.0, 1.0, 0.7))
    for _ in range(5):
        a = rng.uniform(0, 2 * math.pi)
        d = rng.uniform(0.3, 1.6)
        blob(foam, Affine.translate(math.cos(a) * d, 0.22, math.sin(a) * d) @
             Affine.scale(1.2, 0.35, 0.8), rng.uniform(0.15, 0.3), (0.85, 0.85, 0.8, 1.0), rng,
             rings=2, segments=5)
    return Model("Rapids").level([(FOAM, foam)])


def deep_water():
    """Dark water where the lagoon drops away: a deep blot with a slow swirl of foam."""
    rng = Random(351)
    deep, foam = Mesh(), Mesh()
    outer = ring(2.3, 0.25, 18, wobble=[rng.jitter(0.1) for _ in range(18)])
    centre = deep.vertex((0.0, 0.25, 0.0), (0, 1, 0), (1, 1, 1, 1))
    edge = [deep.vertex(p, (0, 1, 0), (1, 1, 1, 0.2)) for p in outer]
    for i in range(18):
        deep.face(centre, edge[(i + 1) % 18], edge[i])
    for k in range(3):
        for i in range(8):
            a0 = i * 0.5 + k * 2.1
            r0, r1 = 0.4 + 0.2 * i, 0.5 + 0.2 * i
            p0 = (math.cos(a0) * r0, 0.27, math.sin(a0) * r0)
            p1 = (math.cos(a0 + 0.5) * r1, 0.27, math.sin(a0 + 0.5) * r1)
            foam.two_sided([p0, p1, (p1[0] * 1.05, 0.27, p1[2] * 1.05)], (0.9, 0.95, 1.0, 0.5))
    return Model("DeepWater").level([(DEEP, deep), (FOAM, foam)])


def finish_arch():
    """The finish line: two posts 6 m apart, a banner across them and flags on top."""
    wood, cloth = Mesh(), Mesh()
    for x in (-3.0, 3.0):
        cylinder(wood, Affine.translate(x, 0.0, 0.0), 0.12, 0.1, 3.4, 6, P.WOOD_DARK)
        cloth.two_sided([(x, 3.4, 0.0), (x + 0.6, 3.25, 0.0), (x, 3.1, 0.0)], P.CLOTH_ORANGE,
                        sways=(0.0, 0.5, 0.0))
    beam(wood, (-3.0, 3.0, 0.0), (3.0, 3.0, 0.0), 0.07, P.WOOD, segments=5)
    for k in range(6):
        x0, x1 = -2.8 + k * 0.93, -2.8 + (k + 1) * 0.93
        color = P.CLOTH_RED if k % 2 else P.CLOTH_CREAM
        cloth.two_sided([(x0, 2.3, 0.0), (x1, 2.3, 0.0), (x1, 2.95, 0.0), (x0, 2.95, 0.0)], color,
                        sways=(0.3, 0.3, 0.0, 0.0))
    return Model("FinishArch").level([(WOOD, wood), (CLOTH, cloth)])


def pickup_glow():
    """The soft glow under an item waiting to be picked up."""
    light = Mesh()
    _ground_ring(light, 0.15, 1.0, GLOW_GOLD, y=0.02)
    _beam_of_light(light, 0.3, 1.6, GLOW_GOLD, segments=10)
    return Model("PickupGlow").level([(BEAM, light)])


MODELS = {
    "knife": knife,
    "sword": sword,
    "spear": spear,
    "beacon": beacon,
    "finishFlag": finish_flag,
    "climbPennant": climb_pennant,
    "quicksand": quicksand,
    "rapids": rapids,
    "deepWater": deep_water,
    "finishArch": finish_arch,
    "pickupGlow": pickup_glow,
}

"""The jungle's plants: the canopy tree (also the tree that is felled), the giant tree, the
palm, a felled trunk and a stump, ferns, bushes, hanging vines, grass and flowers. Leaves
carry a wind weight (the `_SWAY` attribute) that grows from the root to the tips."""
import math

from . import palette as P
from .gltf import Material, Model
from .mesh import Affine, Mesh, beam, blob, cylinder, loft, ring, shade
from .rng import Random

BARK = Material("Bark", P.BARK)
LEAVES = Material("Leaves", (1.0, 1.0, 1.0, 1.0))
FOLIAGE = Material("Foliage", (1.0, 1.0, 1.0, 1.0), double_sided=False)


def _rising(low, high, amount):
    """A wind weight that grows from `low` to `high` metres up."""
    def weight(p):
        t = (p[1] - low) / (high - low)
        return max(0.0, min(1.0, t)) * amount
    return weight


def _trunk(mesh, rng, height, radius, segments, levels, lean=0.0, color=P.BARK, flare=1.5):
    """A tapering, slightly bent trunk of `levels` rings, its foot flared."""
    rings = []
    for k in range(levels + 1):
        t = k / levels
        r = radius * (1 - 0.45 * t) * (flare if k == 0 else 1.0)
        offset = lean * t * t
        rings.append([(p[0] + offset, p[1], p[2]) for p in
                      ring(r, height * t, segments, phase=0.25 * k,
                           wobble=[rng.jitter(0.08) for _ in range(segments)])])

    def color_of(level, i):
        return shade(color, 0.85 + 0.25 * ((i * 7 + level * 3) % 5) / 4)
    loft(mesh, rings, color_of, closed_bottom=False, closed_top=True)
    return rings[-1]


def canopy_tree():
    """The tall canopy tree: about 11 m, a straight trunk and a crown of four leaf clumps.
    The tree template uses it, so the trunk stays within its 0.4 m capsule."""
    rng = Random(11)
    bark, leaves = Mesh(), Mesh()
    _trunk(bark, rng, 8.0, 0.42, 8, 5)
    for angle, height, reach in ((20, 5.8, 1.8), (140, 6.6, 1.6), (250, 7.2, 1.5)):
        a = math.radians(angle)
        beam(bark, (0.0, height, 0.0), (math.cos(a) * reach, height + 1.2, math.sin(a) * reach),
             0.14, P.BARK, segments=4, radius_end=0.07)
    sway = _rising(6.0, 11.0, 0.7)
    clumps = ((0.0, 9.3, 0.0, 2.4), (1.6, 8.0, 0.6, 1.8), (-1.2, 8.4, 1.2, 1.7),
              (0.4, 8.2, -1.6, 1.8), (-0.9, 10.4, -0.5, 1.5))
    for i, (x, y, z, r) in enumerate(clumps):
        color = (P.LEAF, P.LEAF_DARK, P.LEAF, P.LEAF_LIGHT, P.LEAF)[i]
        blob(leaves, Affine.translate(x, y, z) @ Affine.scale(1.0, 0.75, 1.0), r, color, rng,
             rings=4, segments=8, roughness=0.2, sway_of=sway)
    far_bark, far_leaves = Mesh(), Mesh()
    cylinder(far_bark, Affine(), 0.5, 0.25, 8.0, 5, P.BARK, caps=False)
    blob(far_leaves, Affine.translate(0.0, 9.0, 0.0) @ Affine.scale(1.0, 0.7, 1.0), 3.0, P.LEAF,
         Random(12), rings=3, segments=6, roughness=0.15, sway_of=sway)
    return (Model("CanopyTree").level([(BARK, bark), (LEAVES, leaves)])
            .level([(BARK, far_bark), (LEAVES, far_leaves)], "_LOD1"))


def giant_tree():
    """The emergent giant: about 19 m, buttress roots and a wide, layered crown."""
    rng = Random(23)
    bark, leaves = Mesh(), Mesh()
    _trunk(bark, rng, 15.0, 0.9, 9, 6, color=P.BARK_PALE, flare=1.3)
    for k in range(5):
        a = math.radians(k * 72 + 15)
        foot = (math.cos(a) * 2.4, 0.0, math.sin(a) * 2.4)
        mesh_root = [(0.0, 3.0, 0.0), foot, (math.cos(a) * 0.6, 0.0, math.sin(a) * 0.6)]
        side = (-math.sin(a) * 0.18, 0.0, math.cos(a) * 0.18)
        left = [(p[0] + side[0], p[1], p[2] + side[2]) for p in mesh_root]
        right = [(p[0] - side[0], p[1], p[2] - side[2]) for p in mesh_root]
        bark.two_sided(left, P.BARK_PALE)
        bark.two_sided(right, P.BARK_PALE)
        bark.two_sided([left[0], left[1], right[1], right[0]], shade(P.BARK_PALE, 0.9))
    for angle, height, reach in ((0, 12.5, 4.0), (120, 13.5, 3.6), (235, 12.0, 4.2),
                                 (300, 14.0, 3.0)):
        a = math.radians(angle)
        beam(bark, (0.0, height, 0.0), (math.cos(a) * reach, height + 2.5, math.sin(a) * reach),
             0.3, P.BARK_PALE, segments=5, radius_end=0.12)
    sway = _rising(12.0, 20.0, 0.5)
    for i in range(9):
        a = math.radians(i * 40 + rng.jitter(12))
        d = 0 if i == 0 else rng.uniform(2.5, 4.2)
        y = 16.5 + rng.jitter(1.0) + (1.2 if i == 0 else 0)
        r = 3.0 if i == 0 else rng.uniform(2.0, 2.6)
        blob(leaves, Affine.translate(math.cos(a) * d, y, math.sin(a) * d) @
             Affine.scale(1.2, 0.55, 1.2), r, rng.choice((P.LEAF, P.LEAF_DARK, P.LEAF_LIGHT)),
             rng, rings=4, segments=8, roughness=0.2, sway_of=sway)
    far_bark, far_leaves = Mesh(), Mesh()
    cylinder(far_bark, Affine(), 1.2, 0.5, 15.0, 6, P.BARK_PALE, caps=False)
    blob(far_leaves, Affine.translate(0.0, 16.8, 0.0) @ Affine.scale(1.5, 0.55, 1.5), 4.5,
         P.LEAF_DARK, Random(24), rings=3, segments=7, roughness=0.15, sway_of=sway)
    return (Model("GiantTree").level([(BARK, bark), (LEAVES, leaves)])
            .level([(BARK, far_bark), (LEAVES, far_leaves)], "_LOD1"))


def _frond(mesh, rng, base, angle, length_, droop, width, segments, color, sway_base, rise=0.0):
    """An arched frond: a strip that narrows to its tip, both faces drawn. A palm's hangs from
    its crown (`droop`); a fern's rises `rise` metres from the ground and bows back down."""
    a = math.radians(angle)
    direction = (math.cos(a), 0.0, math.sin(a))
    side = (-direction[2], 0.0, direction[0])
    spine = []
    for k in range(segments + 1):
        t = k / segments
        out = length_ * t
        if rise:
            height = base[1] + rise * math.sin(math.pi * 0.85 * t)
        else:
            height = base[1] + 0.6 * out * (1 - t) - droop * t * t
        spine.append((base[0] + direction[0] * out, height, base[2] + direction[2] * out))
    for k in range(segments):
        w0 = width * math.sin(math.pi * (0.15 + 0.85 * k / segments))
        w1 = width * math.sin(math.pi * (0.15 + 0.85 * (k + 1) / segments)) if k + 1 < segments \
            else 0.02
        p0, p1 = spine[k], spine[k + 1]
        corners = [(p0[0] - side[0] * w0, p0[1] - 0.05, p0[2] - side[2] * w0),
                   (p0[0] + side[0] * w0, p0[1] - 0.05, p0[2] + side[2] * w0),
                   (p1[0] + side[0] * w1, p1[1], p1[2] + side[2] * w1),
                   (p1[0] - side[0] * w1, p1[1], p1[2] - side[2] * w1)]
        sway = [sway_base + (k + (i >= 2)) / segments * (1 - sway_base) for i in range(4)]
        mesh.two_sided(corners, shade(color, 0.9 + rng.jitter(0.1)), sways=sway)


def palm():
    """A palm of about 9 m: a curved, ringed trunk and a crown of drooping fronds."""
    rng = Random(31)
    bark, leaves = Mesh(), Mesh()
    rings, segments = [], 6
    for k in range(9):
        t = k / 8
        x = 1.4 * t * t
        r = 0.26 * (1 - 0.3 * t)
        rings.append([(p[0] + x, p[1], p[2]) for p in ring(r, 8.4 * t, segments)])

    def color_of(level, i):
        return shade(P.PALM_BARK, 0.8 if level % 2 else 1.0)
    loft(bark, rings, color_of, closed_bottom=False)
    top = (1.4, 8.4, 0.0)
    for i in range(3):
        a = math.radians(i * 120)
        blob(bark, Affine.translate(top[0] + math.cos(a) * 0.25, top[1] - 0.3,
                                    math.sin(a) * 0.25), 0.16, P.BARK_DARK, rng,
             rings=3, segments=5)
    for i in range(9):
        _frond(leaves, rng, top, i * 40 + rng.jitter(10), rng.uniform(3.2, 4.0),
               rng.uniform(2.0, 2.8), 0.55, 5, rng.choice((P.LEAF, P.LEAF_LIGHT, P.FERN)), 0.3)
    far_bark, far_leaves = Mesh(), Mesh()
    loft(far_bark, [rings[0][::2], rings[4][::2], rings[8][::2]], color_of, closed_bottom=False)
    for i in range(5):
        _frond(far_leaves, rng, top, i * 72, 3.6, 2.4, 0.6, 2, P.LEAF, 0.3)
    return (Model("Palm").level([(BARK, bark), (LEAVES, leaves)])
            .level([(BARK, far_bark), (LEAVES, far_leaves)], "_LOD1"))


def fallen_trunk():
    """A felled trunk lying along x, about 6 m long, moss on its top and a broken end."""
    rng = Random(41)
    bark = Mesh()
    rings, segments = [], 8
    for k in range(7):
        x = -3.0 + k
        r = 0.45 * (1 - 0.05 * k)
        points = ring(r, 0.0, segments, wobble=[rng.jitter(0.08) for _ in range(segments)])
        rings.append([(x, p[0] + 0.42, -p[2]) for p in points])

    def color_of(level, i):
        top = i in (1, 2) or i == 3
        return shade(P.MOSS if top and level % 3 != 1 else P.BARK, 0.9 + 0.1 * (i % 2))
    loft(bark, rings, color_of)
    for k in range(3):
        a = math.radians(60 + 100 * k)
        beam(bark, (1.5 - k, 0.5, 0.0), (1.7 - k, 0.5 + math.sin(a) * 0.9, math.cos(a) * 0.9),
             0.08, P.BARK, segments=4, radius_end=0.03)
    return Model("FallenTrunk").level([(BARK, bark)])


def stump():
    """What is left of a felled tree: a short jagged cylinder with roots."""
    rng = Random(43)
    bark = Mesh()
    segments = 9
    wobble = [rng.jitter(0.06) for _ in range(segments)]
    low = ring(0.62, 0.0, segments, wobble=wobble)
    mid = ring(0.5, 0.5, segments, wobble=wobble)
    top = [(p[0], 0.75 + rng.jitter(0.18), p[2]) for p in ring(0.46, 0.0, segments)]

    def color_of(level, i):
        return shade(P.BARK, 0.85 + 0.1 * (i % 3))
    loft(bark, [low, mid, top], color_of, closed_bottom=False, closed_top=False)
    centre = (0.0, 0.68, 0.0)
    for i in range(segments):
        bark.triangle(centre, top[(i + 1) % segments], top[i], P.BARK_PALE)
    for k in range(4):
        a = math.radians(k * 90 + 30)
        beam(bark, (math.cos(a) * 0.4, 0.25, math.sin(a) * 0.4),
             (math.cos(a) * 1.1, -0.05, math.sin(a) * 1.1), 0.14, P.BARK, segments=4,
             radius_end=0.05)
    return Model("Stump").level([(BARK, bark)])


def fern():
    """A fern of about 1.2 m: fronds arching out from the ground."""
    rng = Random(51)
    leaves, far = Mesh(), Mesh()
    for i in range(8):
        angle = i * 45 + rng.jitter(15)
        _frond(leaves, rng, (0.0, 0.05, 0.0), angle, rng.uniform(0.8, 1.2), 0.0, 0.17, 5,
               rng.choice((P.FERN, P.LEAF, P.LEAF_LIGHT)), 0.0, rise=rng.uniform(0.45, 0.7))
    for i in range(5):
        _frond(far, rng, (0.0, 0.05, 0.0), i * 72, 1.0, 0.0, 0.22, 3, P.FERN, 0.0, rise=0.55)
    return Model("Fern").level([(LEAVES, leaves)]).level([(LEAVES, far)], "_LOD1")


def bush():
    """A round bush of about 1.5 m, three clumps of leaves with a few flowers."""
    rng = Random(61)
    leaves, far = Mesh(), Mesh()
    sway = _rising(0.2, 1.6, 0.35)
    for x, y, z, r in ((0.0, 0.75, 0.0, 0.85), (0.55, 0.5, 0.3, 0.6), (-0.5, 0.55, -0.25, 0.62),
                       (0.1, 0.45, -0.6, 0.5)):
        blob(leaves, Affine.translate(x, y, z), r, rng.choice((P.LEAF_DARK, P.LEAF)), rng,
             rings=4, segments=7, roughness=0.22, sway_of=sway)
    for _ in range(6):
        a = rng.uniform(0, 2 * math.pi)
        p = (math.cos(a) * 0.75, rng.uniform(0.7, 1.2), math.sin(a) * 0.75)
        blob(leaves, Affine.translate(*p), 0.1, rng.choice((P.FLOWER_RED, P.FLOWER_PINK)), rng,
             rings=2, segments=4, roughness=0.1, sway_of=sway)
    blob(far, Affine.translate(0.0, 0.65, 0.0) @ Affine.scale(1.2, 0.8, 1.2), 0.9, P.LEAF_DARK,
         rng, rings=3, segments=5, roughness=0.15, sway_of=sway)
    return Model("Bush").level([(LEAVES, leaves)]).level([(LEAVES, far)], "_LOD1")


def vines():
    """Hanging vines: a branch 6 m up with strands down to about 1.5 m, leaves along them."""
    rng = Random(71)
    bark, leaves = Mesh(), Mesh()
    beam(bark, (-1.8, 6.2, 0.0), (1.8, 6.5, 0.3), 0.12, P.BARK, segments=5, radius_end=0.08)
    for k in range(9):
        x = -1.6 + k * 0.4 + rng.jitter(0.1)
        top = 6.2 + 0.3 * (x + 1.8) / 3.6
        bottom = rng.uniform(1.2, 3.5)
        steps = 5
        for s in range(steps):
            y0 = top - (top - bottom) * s / steps
            y1 = top - (top - bottom) * (s + 1) / steps
            z0, z1 = 0.1 * math.sin(s + k), 0.1 * math.sin(s + 1 + k)
            w0 = (top - y0) / (top - bottom) * 0.9 + 0.1
            w1 = (top - y1) / (top - bottom) * 0.9 + 0.1
            leaves.two_sided([(x - 0.03, y0, z0), (x + 0.03, y0, z0), (x + 0.03, y1, z1),
                              (x - 0.03, y1, z1)], P.LEAF_DARK, sways=(w0, w0, w1, w1))
            side = 1 if s % 2 else -1
            leaves.two_sided([(x, y1 + 0.1, z1), (x + side * 0.22, y1 + 0.02, z1 + 0.05),
                              (x + side * 0.1, y1 - 0.12, z1)],
                             rng.choice((P.LEAF, P.LEAF_LIGHT)), sways=(w1, w1, w1))
    return Model("Vines").level([(BARK, bark), (LEAVES, leaves)])


def grass():
    """A tuft of tall grass of about 0.6 m."""
    rng = Random(81)
    leaves = Mesh()
    for i in range(7):
        a = math.radians(i * 51 + rng.jitter(10))
        lean = (math.cos(a) * 0.25, 0.0, math.sin(a) * 0.25)
        side = (-math.sin(a) * 0.05, 0.0, math.cos(a) * 0.05)
        h = rng.uniform(0.45, 0.7)
        leaves.two_sided([(-side[0], 0.0, -side[2]), (side[0], 0.0, side[2]),
                          (lean[0], h, lean[2])],
                         rng.choice((P.LEAF_LIGHT, P.LEAF_YELLOW, P.FERN)), sways=(0.0, 0.0, 1.0))
    return Model("Grass").level([(LEAVES, leaves)])


def flowers():
    """A clump of jungle flowers: stalks with bright heads."""
    rng = Random(91)
    leaves = Mesh()
    for i in range(5):
        a = math.radians(i * 72 + rng.jitter(20))
        d = rng.uniform(0.05, 0.25)
        base = (math.cos(a) * d, 0.0, math.sin(a) * d)
        h = rng.uniform(0.4, 0.75)
        head = (base[0] * 1.6, h, base[2] * 1.6)
        leaves.two_sided([(base[0] - 0.02, 0.0, base[2]), (base[0] + 0.02, 0.0, base[2]),
                          (head[0] + 0.01, h, head[2]), (head[0] - 0.01, h, head[2])],
                         P.FERN, sways=(0.0, 0.0, 1.0, 1.0))
        blob(leaves, Affine.translate(*head), 0.07,
             rng.choice((P.FLOWER_RED, P.FLOWER_YELLOW, P.FLOWER_PINK)), rng, rings=2,
             segments=5, roughness=0.1, sway_of=lambda p: 1.0)
    return Model("Flowers").level([(LEAVES, leaves)])


MODELS = {
    "canopyTree": canopy_tree,
    "giantTree": giant_tree,
    "palm": palm,
    "fallenTrunk": fallen_trunk,
    "stump": stump,
    "fern": fern,
    "bush": bush,
    "vines": vines,
    "grass": grass,
    "flowers": flowers,
}

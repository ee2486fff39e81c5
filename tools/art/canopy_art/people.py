"""The island's people, skinned on the game's skeleton (see skeleton.py), about 1.75 m tall
with their origin between their feet and their faces towards +z:

- the player, an explorer: a blue shirt and khaki trousers, a wide-brimmed hat, a pack on
  the back and a strap across the chest, so the head and the chest show where it faces;
- a warrior of the tribe: bare painted skin, a red kilt, a tall crest of red and gold
  feathers, a hide shield on the left arm and the tribe's spear in the right hand;
- a villager (the scout who runs, the followers): a cream tunic, a green headband, a bag;
- an elder who talks: a long purple robe with a golden collar, white hair and beard, and a
  feathered staff in the left hand, so no one takes him for a warrior.

Each vertex follows one joint; balls at the elbows and knees keep the limbs closed when they
bend. Each figure also comes as a far level with half the segments round its limbs and body,
which the game draws once it covers little of the screen."""
from . import items, moves
from . import palette as P
from .gltf import Material, SkinnedModel
from . import mesh as shapes
from .mesh import Affine, Mesh, box, oriented_box, shade, sub
from .rng import Random
from .skeleton import SkinnedMesh, humanoid

BODY = Material("Body", (1.0, 1.0, 1.0, 1.0))

# How finely round pieces are cut: 1 for the full level, less while the far level is built.
_detail = [1.0]


def _segments(n):
    return max(4, round(n * _detail[0]))


def cylinder(mesh, transform, radius_bottom, radius_top, height, segments, color, **kw):
    shapes.cylinder(mesh, transform, radius_bottom, radius_top, height, _segments(segments),
                    color, **kw)


def beam(mesh, start, end, radius, color, segments=5, radius_end=None):
    shapes.beam(mesh, start, end, radius, color, _segments(segments), radius_end)


def blob(mesh, transform, radius, color, rng, rings=4, segments=7, **kw):
    shapes.blob(mesh, transform, radius, color, rng, max(2, round(rings * _detail[0])),
                _segments(segments), **kw)
CLOTH = Material("Cloth", (1.0, 1.0, 1.0, 1.0), double_sided=True)

EYE_WHITE = (0.92, 0.9, 0.85, 1.0)
EYE_DARK = (0.06, 0.05, 0.05, 1.0)


class Look:
    """What sets one figure apart: its colours, piece by piece, and its build."""

    def __init__(self, skin, shirt, sleeves, trousers, shins, feet, hair, height=1.0,
                 shoulders=1.0, hips=1.0):
        self.skin, self.shirt, self.sleeves, self.trousers = skin, shirt, sleeves, trousers
        self.shins, self.feet, self.hair = shins, feet, hair
        self.height, self.shoulders, self.hips = height, shoulders, hips


def _at(skeleton, name):
    return skeleton.joints[skeleton.index(name)].position


def _ball(mesh, centre, radius, color, seed):
    blob(mesh, Affine.translate(*centre), radius, color, Random(seed), rings=3, segments=6,
         roughness=0.0, color_jitter=0.0)


def _torso(mesh, k, look):
    h = look.height
    flat = Affine.scale(look.hips, 1.0, 0.72)
    mesh.on("Hips")
    cylinder(mesh, Affine.translate(0.0, 0.8 * h, 0.0) @ flat, 0.15, 0.15, 0.24 * h, 8,
             look.trousers)
    mesh.on("Spine")
    cylinder(mesh, Affine.translate(0.0, 1.02 * h, 0.0) @ Affine.scale(1.0, 1.0, 0.7), 0.14,
             0.155, 0.22 * h, 8, look.shirt)
    mesh.on("Chest")
    chest = Affine.translate(0.0, 1.22 * h, 0.0) @ Affine.scale(look.shoulders, 1.0, 0.66)
    cylinder(mesh, chest, 0.16, 0.2, 0.2 * h, 8, look.shirt)
    cylinder(mesh, Affine.translate(0.0, 1.42 * h, 0.0) @ Affine.scale(look.shoulders, 1.0, 0.66),
             0.2, 0.09, 0.07 * h, 8, look.shirt)
    mesh.on("Neck")
    cylinder(mesh, Affine.translate(0.0, 1.44 * h, 0.0), 0.05, 0.045, 0.14 * h, 6, look.skin)


def _head(mesh, k, look):
    """A head 24 cm tall with eyes, brows and a nose on its front and hair at its back."""
    h = look.height
    base = 1.55 * h
    mesh.on("Head")
    cylinder(mesh, Affine.translate(0.0, base, 0.0) @ Affine.scale(1.0, 1.0, 1.05), 0.085, 0.11,
             0.12 * h, 8, look.skin)
    cylinder(mesh, Affine.translate(0.0, base + 0.12 * h, 0.0) @ Affine.scale(1.0, 1.0, 1.05),
             0.11, 0.06, 0.1 * h, 8, look.skin)
    eye_y = base + 0.12 * h
    for x in (-0.042, 0.042):
        box(mesh, (x - 0.02, eye_y - 0.012, 0.098), (x + 0.02, eye_y + 0.014, 0.112), EYE_WHITE)
        box(mesh, (x - 0.009, eye_y - 0.01, 0.108), (x + 0.009, eye_y + 0.01, 0.118), EYE_DARK)
        box(mesh, (x - 0.026, eye_y + 0.022, 0.095), (x + 0.026, eye_y + 0.034, 0.115), look.hair)
    oriented_box(mesh, Affine.translate(0.0, eye_y - 0.035, 0.115) @ Affine.rotate_x(-12),
                 (0.032, 0.05, 0.04), shade(look.skin, 0.9))
    box(mesh, (-0.03, base + 0.045 * h, 0.094), (0.03, base + 0.055 * h, 0.108),
        shade(look.skin, 0.6))
    for x in (-1.0, 1.0):
        box(mesh, (x * 0.1 - 0.015, eye_y - 0.03, -0.02), (x * 0.1 + 0.015, eye_y + 0.02, 0.02),
            shade(look.skin, 0.92))
    # Hair over the crown and down the back of the head.
    cylinder(mesh, Affine.translate(0.0, base + 0.16 * h, -0.01) @ Affine.scale(1.0, 1.0, 1.08),
             0.112, 0.07, 0.08 * h, 8, look.hair)
    box(mesh, (-0.1, base + 0.04 * h, -0.115), (0.1, base + 0.19 * h, -0.06), look.hair)


def _arm(mesh, k, look, side, seed):
    shoulder, elbow = _at(k, "UpperArm." + side), _at(k, "LowerArm." + side)
    wrist = _at(k, "Hand." + side)
    mesh.on("UpperArm." + side)
    _ball(mesh, shoulder, 0.068, look.sleeves, seed)
    beam(mesh, shoulder, elbow, 0.058, look.sleeves, segments=6, radius_end=0.047)
    mesh.on("LowerArm." + side)
    _ball(mesh, elbow, 0.047, look.skin, seed + 1)
    beam(mesh, elbow, wrist, 0.045, look.skin, segments=6, radius_end=0.034)
    mesh.on("Hand." + side)
    x = wrist[0]
    box(mesh, (x - 0.032, wrist[1] - 0.11, -0.028), (x + 0.032, wrist[1] + 0.005, 0.045), look.skin)
    thumb = 0.03 if x > 0 else -0.03
    box(mesh, (x - 0.012 - thumb * 0.2, wrist[1] - 0.07, 0.03), (x + 0.012 - thumb * 0.2,
        wrist[1] - 0.02, 0.06), shade(look.skin, 0.92))


def _leg(mesh, k, look, side, seed):
    hip, knee = _at(k, "UpperLeg." + side), _at(k, "LowerLeg." + side)
    ankle = _at(k, "Foot." + side)
    mesh.on("UpperLeg." + side)
    beam(mesh, (hip[0], hip[1] + 0.04, hip[2]), knee, 0.08, look.trousers, segments=6,
         radius_end=0.062)
    mesh.on("LowerLeg." + side)
    _ball(mesh, knee, 0.06, look.trousers, seed)
    beam(mesh, knee, ankle, 0.058, look.shins, segments=6, radius_end=0.042)
    mesh.on("Foot." + side)
    x = ankle[0]
    box(mesh, (x - 0.05, 0.0, -0.06), (x + 0.05, ankle[1] + 0.02, 0.1), look.feet)
    box(mesh, (x - 0.048, 0.0, 0.1), (x + 0.048, ankle[1] - 0.02, 0.17), shade(look.feet, 0.9))


def _figure(look, seed):
    k = humanoid(look.height, look.shoulders, look.hips)
    mesh = SkinnedMesh(k)
    _torso(mesh, k, look)
    _head(mesh, k, look)
    for i, side in enumerate(("L", "R")):
        _arm(mesh, k, look, side, seed + 10 * i)
        _leg(mesh, k, look, side, seed + 10 * i + 5)
    return k, mesh


# ---------------------------------------------------------------------------------------
# The player.

SHIRT_BLUE = (0.12, 0.40, 0.78, 1.0)
KHAKI = (0.56, 0.48, 0.31, 1.0)
BOOT = (0.22, 0.14, 0.08, 1.0)
HAT = (0.74, 0.62, 0.40, 1.0)
SKIN_LIGHT = (0.86, 0.64, 0.48, 1.0)


def player():
    look = Look(skin=SKIN_LIGHT, shirt=SHIRT_BLUE, sleeves=SHIRT_BLUE, trousers=KHAKI,
                shins=KHAKI, feet=BOOT, hair=(0.30, 0.18, 0.08, 1.0))
    k, mesh = _figure(look, 500)
    mesh.on("Head")
    cylinder(mesh, Affine.translate(0.0, 1.745, 0.0), 0.2, 0.2, 0.018, 10, HAT)
    cylinder(mesh, Affine.translate(0.0, 1.76, 0.0), 0.115, 0.1, 0.05, 8, shade(HAT, 0.6))
    cylinder(mesh, Affine.translate(0.0, 1.81, 0.0), 0.1, 0.085, 0.06, 8, HAT)
    mesh.on("Chest")
    # A white collar opening at the front, a strap across the chest, and the pack behind.
    mesh.polygon([(0.0, 1.33, 0.14), (0.07, 1.44, 0.12), (-0.07, 1.44, 0.12)], (0.95, 0.93, 0.86,
                                                                               1.0))
    oriented_box(mesh, Affine.translate(0.0, 1.3, 0.125) @ Affine.rotate_z(-38),
                 (0.05, 0.42, 0.02), P.LEATHER)
    box(mesh, (-0.15, 1.05, -0.31), (0.15, 1.4, -0.13), (0.42, 0.30, 0.16, 1.0))
    box(mesh, (-0.11, 1.12, -0.34), (0.11, 1.28, -0.3), (0.36, 0.25, 0.13, 1.0))
    cylinder(mesh, Affine.translate(-0.17, 1.45, -0.22) @ Affine.rotate_z(-90), 0.055, 0.055, 0.34,
             7, (0.30, 0.45, 0.26, 1.0))
    mesh.on("Hips")
    cylinder(mesh, Affine.translate(0.0, 0.97, 0.0) @ Affine.scale(1.0, 1.0, 0.72), 0.156, 0.156,
             0.045, 8, P.LEATHER)
    box(mesh, (-0.03, 0.965, 0.1), (0.03, 1.02, 0.125), P.GOLD)
    return SkinnedModel("Player", k, moves.player()).level([(BODY, mesh)])


# ---------------------------------------------------------------------------------------
# A warrior of the tribe.

SKIN_DARK = (0.42, 0.26, 0.16, 1.0)
PAINT_WHITE = (0.92, 0.9, 0.82, 1.0)
FEATHER_RED = (0.78, 0.12, 0.08, 1.0)
FEATHER_GOLD = (0.95, 0.72, 0.15, 1.0)
FEATHER_BLACK = (0.08, 0.07, 0.07, 1.0)


def _kilt(mesh, top, bottom, r_top, r_bottom, color, segments=10):
    cylinder(mesh, Affine.translate(0.0, bottom, 0.0) @ Affine.scale(1.0, 1.0, 0.78), r_bottom,
             r_top, top - bottom, segments, color, shades=[1.0, 0.85])


def _crest(cloth, k, height):
    """Feathers fanned up and back from a headband."""
    top = 1.72 * height
    colors = (FEATHER_RED, FEATHER_GOLD, FEATHER_RED, FEATHER_BLACK, FEATHER_RED, FEATHER_GOLD,
              FEATHER_RED)
    for i, color in enumerate(colors):
        a = (i - 3) * 16.0
        turn = Affine.translate(0.0, top, -0.02) @ Affine.rotate_z(a) @ Affine.rotate_x(18)
        points = [turn.point(p) for p in ((-0.025, 0.0, 0.0), (0.025, 0.0, 0.0),
                                          (0.035, 0.28, 0.0), (0.0, 0.36, 0.0),
                                          (-0.035, 0.28, 0.0))]
        cloth.two_sided(points, color)


def warrior():
    look = Look(skin=SKIN_DARK, shirt=SKIN_DARK, sleeves=SKIN_DARK, trousers=SKIN_DARK,
                shins=SKIN_DARK, feet=shade(SKIN_DARK, 0.8), hair=(0.05, 0.04, 0.04, 1.0),
                height=1.04, shoulders=1.08)
    k, mesh = _figure(look, 600)
    cloth = SkinnedMesh(k)
    h = look.height
    mesh.on("Hips")
    _kilt(mesh, 1.0 * h, 0.62 * h, 0.165, 0.2, P.CLOTH_RED)
    cylinder(mesh, Affine.translate(0.0, 0.98 * h, 0.0) @ Affine.scale(1.0, 1.0, 0.75), 0.168,
             0.168, 0.04, 10, FEATHER_GOLD)
    mesh.on("Chest")
    # White stripes across the chest and down the belly, the tribe's mark.
    for y in (1.28, 1.34):
        box(mesh, (-0.15, y * h, 0.118), (0.15, y * h + 0.025, 0.13), PAINT_WHITE)
    mesh.on("Spine")
    box(mesh, (-0.012, 1.04 * h, 0.104), (0.012, 1.2 * h, 0.114), PAINT_WHITE)
    mesh.on("Head")
    eye_y = 1.67 * h
    box(mesh, (-0.098, eye_y - 0.005, 0.094), (0.098, eye_y + 0.008, 0.1), FEATHER_RED)
    cylinder(mesh, Affine.translate(0.0, 1.7 * h, 0.0) @ Affine.scale(1.0, 1.0, 1.05), 0.114,
             0.112, 0.035, 8, FEATHER_RED)
    cloth.on("Head")
    _crest(cloth, k, h)
    for side in ("L", "R"):
        mesh.on("UpperArm." + side)
        shoulder, elbow = _at(k, "UpperArm." + side), _at(k, "LowerArm." + side)
        band = tuple(a + (b - a) * 0.55 for a, b in zip(shoulder, elbow))
        beam(mesh, band, tuple(c + d for c, d in zip(band, (0.0, -0.04, 0.0))), 0.058,
             FEATHER_GOLD, segments=6)
        mesh.on("LowerLeg." + side)
        knee, ankle = _at(k, "LowerLeg." + side), _at(k, "Foot." + side)
        beam(mesh, (ankle[0], ankle[1] + 0.05, 0.0), (ankle[0], ankle[1] + 0.16, 0.0), 0.05,
             P.ROPE, segments=6)
    # A round hide shield on the left forearm, its face outwards.
    mesh.on("LowerArm.L")
    elbow, wrist = _at(k, "LowerArm.L"), _at(k, "Hand.L")
    centre = tuple((a + b) / 2 for a, b in zip(elbow, wrist))
    shield = (Affine.translate(centre[0] - 0.06, centre[1], centre[2]) @ Affine.rotate_z(90))
    cylinder(mesh, shield, 0.24, 0.22, 0.04, 10, (0.62, 0.46, 0.28, 1.0),
             shades=[1.0, 0.9])
    cylinder(mesh, shield @ Affine.translate(0.0, -0.012, 0.0), 0.1, 0.1, 0.01, 8, FEATHER_RED)
    _spear(mesh, k)
    return SkinnedModel("Warrior", k, moves.warrior()).level([(BODY, mesh), (CLOTH, cloth)])


def _spear(mesh, k):
    """The spear the player carries too, held by the middle of its shaft in the right hand,
    its head along the fingers."""
    grip = _at(k, "Grip.R")
    mesh.on("Grip.R")
    hold = Affine.translate(*grip) @ Affine.rotate_x(90)
    for _, part in items.spear().levels[0][1]:
        mesh.extend(part, hold)


# ---------------------------------------------------------------------------------------
# A villager.

TUNIC = (0.86, 0.78, 0.58, 1.0)
SHORTS = (0.42, 0.30, 0.18, 1.0)
HEADBAND = (0.18, 0.55, 0.30, 1.0)
SKIN_MID = (0.62, 0.42, 0.28, 1.0)


def villager():
    look = Look(skin=SKIN_MID, shirt=TUNIC, sleeves=TUNIC, trousers=SHORTS, shins=SKIN_MID,
                feet=(0.45, 0.32, 0.2, 1.0), hair=(0.1, 0.07, 0.05, 1.0), height=0.97)
    k, mesh = _figure(look, 700)
    h = look.height
    mesh.on("Hips")
    _kilt(mesh, 1.04 * h, 0.78 * h, 0.158, 0.175, TUNIC, segments=8)
    cylinder(mesh, Affine.translate(0.0, 0.99 * h, 0.0) @ Affine.scale(1.0, 1.0, 0.75), 0.162,
             0.162, 0.03, 8, HEADBAND)
    # A bag on the right hip on a strap over the left shoulder.
    box(mesh, (0.15, 0.8 * h, -0.07), (0.22, 0.96 * h, 0.08), (0.55, 0.4, 0.22, 1.0))
    mesh.on("Chest")
    oriented_box(mesh, Affine.translate(0.0, 1.3 * h, 0.118) @ Affine.rotate_z(38),
                 (0.035, 0.42, 0.015), (0.55, 0.4, 0.22, 1.0))
    oriented_box(mesh, Affine.translate(0.0, 1.3 * h, -0.118) @ Affine.rotate_z(-38),
                 (0.035, 0.42, 0.015), (0.55, 0.4, 0.22, 1.0))
    mesh.on("Head")
    cylinder(mesh, Affine.translate(0.0, 1.71 * h, 0.0) @ Affine.scale(1.0, 1.0, 1.05), 0.113,
             0.11, 0.03, 8, HEADBAND)
    return SkinnedModel("Villager", k, moves.villager()).level([(BODY, mesh)])


# ---------------------------------------------------------------------------------------
# An elder who talks.

ROBE = (0.36, 0.16, 0.52, 1.0)
ROBE_DARK = (0.26, 0.11, 0.38, 1.0)
WHITE_HAIR = (0.9, 0.88, 0.84, 1.0)


def _staff(mesh, k):
    """A staff through the left hand, from the ground to above the head, feathers at its top."""
    grip = _at(k, "Grip.L")
    x, z = grip[0], grip[2]
    mesh.on("Grip.L")
    cylinder(mesh, Affine.translate(x, 0.0, z), 0.022, 0.026, 1.95, 6, P.WOOD_DARK)
    blob(mesh, Affine.translate(x, 1.98, z), 0.055, P.WOOD, Random(811), rings=3, segments=6,
         roughness=0.1)
    for i, color in enumerate((FEATHER_RED, FEATHER_GOLD, ROBE)):
        a = (i - 1) * 25.0
        turn = Affine.translate(x, 1.93, z) @ Affine.rotate_x(160) @ Affine.rotate_z(a)
        mesh.two_sided([turn.point(p) for p in ((-0.02, 0.0, 0.0), (0.02, 0.0, 0.0),
                                                (0.0, 0.22, 0.0))], color)


def elder():
    look = Look(skin=SKIN_MID, shirt=ROBE, sleeves=ROBE, trousers=ROBE, shins=ROBE_DARK,
                feet=(0.35, 0.24, 0.14, 1.0), hair=WHITE_HAIR, height=0.96)
    k, mesh = _figure(look, 800)
    h = look.height
    mesh.on("Hips")
    _kilt(mesh, 1.0 * h, 0.32 * h, 0.16, 0.27, ROBE, segments=10)
    cylinder(mesh, Affine.translate(0.0, 0.96 * h, 0.0) @ Affine.scale(1.0, 1.0, 0.75), 0.165,
             0.165, 0.04, 10, P.GOLD)
    mesh.on("Chest")
    cylinder(mesh, Affine.translate(0.0, 1.38 * h, 0.0) @ Affine.scale(1.1, 1.0, 0.72), 0.26,
             0.12, 0.1, 10, P.GOLD)
    mesh.on("Head")
    # A long white beard down the chin and a band of feathers over the brow.
    eye_y = 1.67 * h
    mesh.polygon([(-0.08, eye_y - 0.07, 0.1), (0.08, eye_y - 0.07, 0.1), (0.0, eye_y - 0.3, 0.09)],
                 WHITE_HAIR)
    mesh.polygon([(-0.08, eye_y - 0.07, 0.1), (0.0, eye_y - 0.3, 0.09), (0.0, eye_y - 0.08, 0.02)],
                 shade(WHITE_HAIR, 0.85))
    mesh.polygon([(0.08, eye_y - 0.07, 0.1), (0.0, eye_y - 0.08, 0.02), (0.0, eye_y - 0.3, 0.09)],
                 shade(WHITE_HAIR, 0.85))
    cylinder(mesh, Affine.translate(0.0, 1.72 * h, 0.0) @ Affine.scale(1.0, 1.0, 1.05), 0.114,
             0.112, 0.03, 8, P.GOLD)
    _staff(mesh, k)
    return SkinnedModel("Elder", k, moves.elder()).level([(BODY, mesh)])


def _with_far_level(make):
    """The figure, and again with half the segments as its far level."""
    def build():
        model = make()
        _detail[0] = 0.5
        try:
            far = make()
        finally:
            _detail[0] = 1.0
        return model.level(far.levels[0][1], "_LOD1")
    return build


MODELS = {
    "player": _with_far_level(player),
    "warrior": _with_far_level(warrior),
    "villager": _with_far_level(villager),
    "elder": _with_far_level(elder),
}

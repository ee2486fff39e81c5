"""Skinned characters: a skeleton of named joints, meshes whose every vertex follows one
joint, and clips of joint turns keyed at fractions of their length.

Every joint stands in the game's axes at its place in the bind pose (a figure standing, its
arms hanging a little away from its sides) and turns about its own place; only the grips
carry a turn of their own: a held weapon's +z runs along the fingers, down the arm at rest.
A clip is written as a few key poses, each naming the joints it turns (Euler degrees, the
scene files' order: z, then x, then y) and how far the hips move; the keys are eased into
one another along a Catmull-Rom curve and baked at `RATE` samples a second, which the game
plays back linearly. The names of the joints are the ones the game's animation service
looks for (the arms' chains for the hands' goals, the head for the look, the grips for what
the hands hold)."""
import math

from .mesh import Mesh, sub

RATE = 15.0

# The short names the clips use, and the joints they turn.
ALIASES = {
    "hips": "Hips", "spine": "Spine", "chest": "Chest", "neck": "Neck", "head": "Head",
    "arm_l": "UpperArm.L", "fore_l": "LowerArm.L", "hand_l": "Hand.L",
    "arm_r": "UpperArm.R", "fore_r": "LowerArm.R", "hand_r": "Hand.R",
    "leg_l": "UpperLeg.L", "shin_l": "LowerLeg.L", "foot_l": "Foot.L",
    "leg_r": "UpperLeg.R", "shin_r": "LowerLeg.R", "foot_r": "Foot.R",
}


def quat_mul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by, aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw, aw * bw - ax * bx - ay * by - az * bz)


def quat_axis(axis, degrees):
    h = math.radians(degrees) / 2
    s = math.sin(h)
    return (axis[0] * s, axis[1] * s, axis[2] * s, math.cos(h))


def quat_euler(x, y, z):
    """The scene files' Euler turn: about z, then x, then y."""
    qx = quat_axis((1.0, 0.0, 0.0), x)
    qy = quat_axis((0.0, 1.0, 0.0), y)
    qz = quat_axis((0.0, 0.0, 1.0), z)
    return quat_mul(qy, quat_mul(qx, qz))


def quat_rotate(q, v):
    x, y, z, w = q
    # v + 2w(u x v) + 2u x (u x v), u the vector part.
    tx, ty, tz = 2 * (y * v[2] - z * v[1]), 2 * (z * v[0] - x * v[2]), 2 * (x * v[1] - y * v[0])
    return (v[0] + w * tx + y * tz - z * ty, v[1] + w * ty + z * tx - x * tz,
            v[2] + w * tz + x * ty - y * tx)


class Joint:
    def __init__(self, name, parent, position, turn=(0.0, 0.0, 0.0)):
        self.name, self.parent, self.position = name, parent, tuple(position)
        self.rotation = quat_euler(*turn)


class Skeleton:
    """Joints in order, each after its parent."""

    def __init__(self):
        self.joints = []

    def add(self, name, parent, position, turn=(0.0, 0.0, 0.0)):
        index = self.index(parent) if parent else -1
        self.joints.append(Joint(name, index, position, turn))
        return self

    def index(self, name):
        for i, joint in enumerate(self.joints):
            if joint.name == name:
                return i
        raise KeyError(name)

    def local_translation(self, i):
        joint = self.joints[i]
        if joint.parent < 0:
            return joint.position
        parent = self.joints[joint.parent]
        # Parents carry no turn of their own except the grips, which have no children.
        return sub(joint.position, parent.position)

    def local_rotation(self, i):
        return self.joints[i].rotation


def humanoid(height=1.0, shoulders=1.0, hips=1.0):
    """The game's figure: hips, spine, chest, neck and head; two arms with hands and grips;
    two legs with feet. `height` scales it all, `shoulders` and `hips` its breadth there."""
    h, s, w = height, shoulders, hips
    k = Skeleton()
    k.add("Hips", None, (0.0, 0.95 * h, 0.0))
    k.add("Spine", "Hips", (0.0, 1.08 * h, 0.0))
    k.add("Chest", "Spine", (0.0, 1.24 * h, 0.0))
    k.add("Neck", "Chest", (0.0, 1.46 * h, 0.0))
    k.add("Head", "Neck", (0.0, 1.54 * h, 0.0))
    for side, x in (("L", -1.0), ("R", 1.0)):
        k.add("UpperArm." + side, "Chest", (x * 0.2 * s, 1.42 * h, 0.0))
        k.add("LowerArm." + side, "UpperArm." + side, (x * 0.235 * s, 1.15 * h, 0.0))
        k.add("Hand." + side, "LowerArm." + side, (x * 0.265 * s, 0.9 * h, 0.0))
        # The palm, 7 cm below the wrist; a held thing's +z runs down along the fingers.
        k.add("Grip." + side, "Hand." + side, (x * 0.27 * s, 0.83 * h, 0.02), turn=(90, 0, 0))
    for side, x in (("L", -1.0), ("R", 1.0)):
        k.add("UpperLeg." + side, "Hips", (x * 0.1 * w, 0.9 * h, 0.0))
        k.add("LowerLeg." + side, "UpperLeg." + side, (x * 0.1 * w, 0.5 * h, 0.0))
        k.add("Foot." + side, "LowerLeg." + side, (x * 0.1 * w, 0.09 * h, 0.0))
    return k


class SkinnedMesh(Mesh):
    """A mesh whose vertices each follow one joint: `on(name)` says which, for the shapes
    added until the next call."""

    def __init__(self, skeleton):
        super().__init__()
        self.skeleton = skeleton
        self.joints = []
        self.joint = 0

    def on(self, name):
        self.joint = self.skeleton.index(name)
        return self

    def vertex(self, p, n, color, uv=(0.0, 0.0), sway=0.0):
        index = super().vertex(p, n, color, uv, sway)
        self.joints.append(self.joint)
        return index

    def extend(self, other, transform=None):
        before = len(self.positions)
        super().extend(other, transform)
        self.joints.extend([self.joint] * (len(self.positions) - before))


def pose(*bases, **turns):
    """A key pose: the bases' turns, then these (by the short names, or `root` for how far
    the hips move)."""
    out = {}
    for base in bases:
        out.update(base)
    out.update(turns)
    return out


def mirrored(p):
    """The same pose on the other side: left and right swap, turns about y and z reverse."""
    out = {}
    for name, value in p.items():
        if name.endswith("_l"):
            name = name[:-2] + "_r"
        elif name.endswith("_r"):
            name = name[:-2] + "_l"
        out[name] = (-value[0], value[1], value[2]) if name == "root" else (
            value[0], -value[1], -value[2])
    return out


class Clip:
    """`keys` are (fraction of the clip, pose); a looping clip's last key is its first."""

    def __init__(self, name, duration, keys, loop=False):
        self.name, self.duration, self.loop = name, duration, loop
        self.keys = sorted(keys, key=lambda k: k[0])
        if loop and self.keys[-1][0] < 1.0:
            self.keys.append((1.0, self.keys[0][1]))

    def _value(self, name, index):
        return self.keys[index][1].get(name, (0.0, 0.0, 0.0))

    def _curve(self, name, t):
        """The eased value of one turn (or the hips' move) at fraction t."""
        times = [k[0] for k in self.keys]
        count = len(times)
        i = max(0, min(count - 2, max(j for j in range(count) if times[j] <= t + 1e-9)))
        t0, t1 = times[i], times[i + 1]
        u = 0.0 if t1 <= t0 else (t - t0) / (t1 - t0)

        def at(j):
            if self.loop:
                # The last key repeats the first: step over it when going round.
                j = j % (count - 1)
            return self._value(name, max(0, min(count - 1, j)))
        p0, p1, p2, p3 = at(i - 1), at(i), at(i + 1), at(i + 2)
        if self.loop and i == 0:
            p0 = at(count - 2)
        u2, u3 = u * u, u * u * u
        return tuple(0.5 * (2 * b + (-a + c) * u + (2 * a - 5 * b + 4 * c - d) * u2 +
                            (-a + 3 * b - 3 * c + d) * u3)
                     for a, b, c, d in zip(p0, p1, p2, p3))

    def names(self):
        found = set()
        for _, p in self.keys:
            found.update(p)
        return sorted(found)

    def samples(self):
        """The fractions the clip is baked at."""
        steps = max(2, int(math.ceil(self.duration * RATE - 1e-9)))
        fractions = [i / steps for i in range(steps + 1)]
        for t, _ in self.keys:
            if all(abs(t - f) > 1e-6 for f in fractions):
                fractions.append(t)
        return sorted(fractions)

    def channels(self, skeleton):
        """[(joint index, "rotation" or "translation", [(time, value)])], each joint's turn
        as quaternions, the hips' place as translations."""
        out = []
        times = self.samples()
        for name in self.names():
            if name == "root":
                hips = skeleton.index("Hips")
                rest = skeleton.local_translation(hips)
                values = [tuple(r + d for r, d in zip(rest, self._curve(name, t))) for t in times]
                out.append((hips, "translation", [(t * self.duration, v)
                                                  for t, v in zip(times, values)]))
                continue
            joint = skeleton.index(ALIASES[name])
            rest = skeleton.local_rotation(joint)
            values = [quat_mul(rest, quat_euler(*self._curve(name, t))) for t in times]
            out.append((joint, "rotation", [(t * self.duration, v)
                                            for t, v in zip(times, values)]))
        out.sort(key=lambda c: (c[0], c[1]))
        return out

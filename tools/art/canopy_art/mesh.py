"""Triangle meshes in the game's own axes (x right, y up, z forward; origin at the model's
base): vertices with a normal, a colour, texture coordinates and a wind weight, and triangles
whose corners turn counter-clockwise seen from outside (cross(b - a, c - a) points out).
The shapes here are the low-poly pieces every model is made of."""
import math


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def mul(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def length(a):
    return math.sqrt(dot(a, a))


def normalize(a):
    m = length(a)
    return (a[0] / m, a[1] / m, a[2] / m) if m > 1e-12 else (0.0, 1.0, 0.0)


def lerp(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def shade(color, factor):
    """A colour made lighter (factor above 1) or darker, alpha kept."""
    return (min(color[0] * factor, 1.0), min(color[1] * factor, 1.0),
            min(color[2] * factor, 1.0), color[3] if len(color) > 3 else 1.0)


def rgba(color):
    return tuple(color) if len(color) == 4 else (color[0], color[1], color[2], 1.0)


class Affine:
    """A 3 x 4 transform: rotation and scale, then translation."""

    def __init__(self, rows=None):
        self.rows = rows or ((1.0, 0.0, 0.0, 0.0), (0.0, 1.0, 0.0, 0.0), (0.0, 0.0, 1.0, 0.0))

    def __matmul__(self, other):
        a, b = self.rows, other.rows
        rows = []
        for r in range(3):
            row = [sum(a[r][k] * b[k][c] for k in range(3)) for c in range(3)]
            row.append(sum(a[r][k] * b[k][3] for k in range(3)) + a[r][3])
            rows.append(tuple(row))
        return Affine(tuple(rows))

    def point(self, p):
        return tuple(sum(self.rows[r][k] * p[k] for k in range(3)) + self.rows[r][3]
                     for r in range(3))

    def direction(self, d):
        return tuple(sum(self.rows[r][k] * d[k] for k in range(3)) for r in range(3))

    @staticmethod
    def translate(x, y, z):
        return Affine(((1.0, 0.0, 0.0, x), (0.0, 1.0, 0.0, y), (0.0, 0.0, 1.0, z)))

    @staticmethod
    def scale(x, y=None, z=None):
        y = x if y is None else y
        z = x if z is None else z
        return Affine(((x, 0.0, 0.0, 0.0), (0.0, y, 0.0, 0.0), (0.0, 0.0, z, 0.0)))

    @staticmethod
    def rotate_y(degrees):
        c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
        # Yaw as the game turns: +z towards +x.
        return Affine(((c, 0.0, s, 0.0), (0.0, 1.0, 0.0, 0.0), (-s, 0.0, c, 0.0)))

    @staticmethod
    def rotate_x(degrees):
        c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
        # Pitch: +z towards -y (the nose goes down for positive angles).
        return Affine(((1.0, 0.0, 0.0, 0.0), (0.0, c, -s, 0.0), (0.0, s, c, 0.0)))

    @staticmethod
    def rotate_z(degrees):
        c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
        # Roll: +x towards +y.
        return Affine(((c, -s, 0.0, 0.0), (s, c, 0.0, 0.0), (0.0, 0.0, 1.0, 0.0)))


class Mesh:
    """The vertices and triangles of one material's part of a model."""

    def __init__(self):
        self.positions, self.normals, self.colors, self.uvs, self.sways = [], [], [], [], []
        self.indices = []

    def vertex(self, p, n, color, uv=(0.0, 0.0), sway=0.0):
        self.positions.append(tuple(float(v) for v in p))
        self.normals.append(normalize(n))
        self.colors.append(rgba(color))
        self.uvs.append((float(uv[0]), float(uv[1])))
        self.sways.append(float(sway))
        return len(self.positions) - 1

    def face(self, a, b, c):
        self.indices.extend((a, b, c))

    def triangle(self, a, b, c, color, uvs=None, sways=(0.0, 0.0, 0.0)):
        """A flat-shaded triangle of its own three vertices."""
        n = cross(sub(b, a), sub(c, a))
        if length(n) < 1e-9:
            return
        uvs = uvs or planar_uvs((a, b, c), n)
        first = len(self.positions)
        for p, uv, s in zip((a, b, c), uvs, sways):
            self.vertex(p, n, color, uv, s)
        self.face(first, first + 1, first + 2)

    def quad(self, a, b, c, d, color, sways=(0.0, 0.0, 0.0, 0.0)):
        """Two flat triangles; corners in order round the face, counter-clockwise seen from
        outside."""
        self.triangle(a, b, c, color, sways=(sways[0], sways[1], sways[2]))
        self.triangle(a, c, d, color, sways=(sways[0], sways[2], sways[3]))

    def polygon(self, points, color, sway=0.0):
        """A convex polygon as a fan of flat triangles."""
        for i in range(1, len(points) - 1):
            self.triangle(points[0], points[i], points[i + 1], color, sways=(sway,) * 3)

    def two_sided(self, points, color, sways=None):
        """A thin leaf or banner: the polygon and its back, each lit from its own side."""
        sways = sways or (0.0,) * len(points)
        for i in range(1, len(points) - 1):
            tri = (0, i, i + 1)
            self.triangle(*(points[k] for k in tri), color, sways=tuple(sways[k] for k in tri))
            back = (0, i + 1, i)
            self.triangle(*(points[k] for k in back), shade(color, 0.85),
                          sways=tuple(sways[k] for k in back))

    def extend(self, other, transform=None):
        transform = transform or Affine()
        offset = len(self.positions)
        for i in range(len(other.positions)):
            self.positions.append(transform.point(other.positions[i]))
            self.normals.append(normalize(transform.direction(other.normals[i])))
            self.colors.append(other.colors[i])
            self.uvs.append(other.uvs[i])
            self.sways.append(other.sways[i])
        self.indices.extend(i + offset for i in other.indices)

    def triangle_count(self):
        return len(self.indices) // 3


def planar_uvs(points, normal):
    """Texture coordinates from the face's own plane, a metre to a unit, so pictures tile."""
    n = normalize(normal)
    axis = max(range(3), key=lambda i: abs(n[i]))
    u_axis, v_axis = [(1, 2), (0, 2), (0, 1)][axis]
    return [(p[u_axis], p[v_axis]) for p in points]


def ring(radius, y, segments, phase=0.0, squash=(1.0, 1.0), wobble=None):
    """Points round the y axis at height y, from +x turning towards +z."""
    points = []
    for i in range(segments):
        a = 2 * math.pi * (i + phase) / segments
        r = radius * (1 + (wobble[i] if wobble else 0))
        points.append((r * math.cos(a) * squash[0], y, r * math.sin(a) * squash[1]))
    return points


def loft(mesh, rings, color_of, closed_bottom=True, closed_top=True, sway_of=None):
    """Joins rings of equal size into a flat-shaded tube; `color_of(level, index)` colours
    each face and `sway_of(point)` gives each corner's wind weight."""
    sway_of = sway_of or (lambda p: 0.0)
    n = len(rings[0])
    for level in range(len(rings) - 1):
        low, high = rings[level], rings[level + 1]
        for i in range(n):
            j = (i + 1) % n
            corners = (low[i], high[i], high[j], low[j])
            mesh.quad(*corners, color_of(level, i), sways=tuple(sway_of(p) for p in corners))
    if closed_bottom:
        mesh.polygon(list(rings[0]), color_of(0, 0), sway_of(rings[0][0]))
    if closed_top:
        top = rings[-1]
        mesh.polygon(list(reversed(top)), color_of(len(rings) - 1, 0), sway_of(top[0]))


def box(mesh, low, high, color, shades=(1.0, 0.8, 0.9, 0.9, 0.85, 0.85)):
    """An axis-aligned box from corner `low` to corner `high`; faces up, down, +x, -x, +z,
    -z shaded by `shades`."""
    x0, y0, z0 = low
    x1, y1, z1 = high
    faces = (
        ((x0, y1, z0), (x0, y1, z1), (x1, y1, z1), (x1, y1, z0)),  # up
        ((x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1)),  # down
        ((x1, y0, z0), (x1, y1, z0), (x1, y1, z1), (x1, y0, z1)),  # +x
        ((x0, y0, z0), (x0, y0, z1), (x0, y1, z1), (x0, y1, z0)),  # -x
        ((x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)),  # +z
        ((x0, y0, z0), (x0, y1, z0), (x1, y1, z0), (x1, y0, z0)),  # -z
    )
    for corners, s in zip(faces, shades):
        mesh.quad(*corners, shade(color, s))


def oriented_box(mesh, transform, size, color, shades=(1.0, 0.8, 0.9, 0.9, 0.85, 0.85)):
    """A box of `size` centred on the origin, placed by `transform`."""
    part = Mesh()
    hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
    box(part, (-hx, -hy, -hz), (hx, hy, hz), color, shades)
    mesh.extend(part, transform)


def cylinder(mesh, transform, radius_bottom, radius_top, height, segments, color,
             caps=True, shades=None):
    """A frustum along y from 0 to `height`, placed by `transform`."""
    part = Mesh()
    rings = [ring(radius_bottom, 0.0, segments), ring(radius_top, height, segments)]
    shades = shades or [1.0] * segments

    def color_of(level, i):
        return shade(color, shades[i % len(shades)])
    loft(part, rings, color_of, closed_bottom=caps, closed_top=caps)
    mesh.extend(part, transform)


def segment_transform(start, end):
    """Turns the y axis into the line from `start` to `end` (a beam, a rope, a limb)."""
    axis = sub(end, start)
    y = normalize(axis)
    helper = (0.0, 0.0, 1.0) if abs(y[2]) < 0.9 else (1.0, 0.0, 0.0)
    x = normalize(cross(y, helper))
    z = cross(x, y)
    return Affine(((x[0], y[0], z[0], start[0]), (x[1], y[1], z[1], start[1]),
                   (x[2], y[2], z[2], start[2])))


def beam(mesh, start, end, radius, color, segments=5, radius_end=None):
    """A round beam (a pole, a rope, a branch) from `start` to `end`."""
    top = radius if radius_end is None else radius_end
    cylinder(mesh, segment_transform(start, end), radius, top, length(sub(end, start)),
             segments, color)


def blob(mesh, transform, radius, color, rng, rings=4, segments=7, roughness=0.15,
         color_jitter=0.08, sway_of=None, flat_bottom=False):
    """A lumpy low-poly ball (a crown of leaves, a boulder), flat-shaded face by face."""
    sway_of = sway_of or (lambda p: 0.0)
    top = (0.0, radius * (1 + rng.jitter(roughness)), 0.0)
    bottom = (0.0, -radius * (0.2 if flat_bottom else 1.0), 0.0)
    layers = []
    for r in range(1, rings):
        a = math.pi * r / rings
        y = math.cos(a) * radius
        if flat_bottom:
            y = max(y, bottom[1])
        layers.append([
            (p[0], p[1], p[2]) for p in ring(math.sin(a) * radius, y, segments,
                                              phase=0.5 * (r % 2),
                                              wobble=[rng.jitter(roughness)
                                                      for _ in range(segments)])])
    part = Mesh()

    def tint():
        return shade(color, 1 + rng.jitter(color_jitter))
    first = layers[0]
    for i in range(segments):
        j = (i + 1) % segments
        part.triangle(top, first[j], first[i], tint(),
                      sways=(sway_of(top), sway_of(first[j]), sway_of(first[i])))
    for k in range(len(layers) - 1):
        a, b = layers[k], layers[k + 1]
        for i in range(segments):
            j = (i + 1) % segments
            corners = (a[i], a[j], b[j], b[i])
            part.quad(*corners, tint(), sways=tuple(sway_of(p) for p in corners))
    last = layers[-1]
    for i in range(segments):
        j = (i + 1) % segments
        part.triangle(bottom, last[i], last[j], tint(),
                      sways=(sway_of(bottom), sway_of(last[i]), sway_of(last[j])))
    mesh.extend(part, transform)

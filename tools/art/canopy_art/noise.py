"""Seeded value noise and the distance helpers the terrain and the planting share."""
import math


def hash2(ix, iz, seed):
    h = (ix * 374761393 + iz * 668265263 + seed * 2246822519) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0


def smooth(t):
    return t * t * (3 - 2 * t)


def smoothstep(low, high, x):
    if high == low:
        return 1.0 if x >= high else 0.0
    t = max(0.0, min(1.0, (x - low) / (high - low)))
    return t * t * (3 - 2 * t)


def value(x, z, seed):
    ix, iz = math.floor(x), math.floor(z)
    fx, fz = smooth(x - ix), smooth(z - iz)
    a, b = hash2(ix, iz, seed), hash2(ix + 1, iz, seed)
    c, d = hash2(ix, iz + 1, seed), hash2(ix + 1, iz + 1, seed)
    top, bottom = a + (b - a) * fx, c + (d - c) * fx
    return top + (bottom - top) * fz


def fbm(x, z, seed, octaves=4):
    total, amplitude, norm = 0.0, 1.0, 0.0
    for o in range(octaves):
        total += value(x, z, seed + o * 17) * amplitude
        norm += amplitude
        amplitude *= 0.5
        x, z = x * 2.03, z * 2.03
    return total / norm


def rect_distance(x, z, rect):
    """How far (x, z) lies outside the rectangle (x0, z0, x1, z1); 0 inside."""
    x0, z0, x1, z1 = rect
    dx = max(x0 - x, 0.0, x - x1)
    dz = max(z0 - z, 0.0, z - z1)
    return math.hypot(dx, dz)


def segment_distance(x, z, a, b):
    ax, az = a
    bx, bz = b
    vx, vz = bx - ax, bz - az
    length2 = vx * vx + vz * vz
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - ax) * vx + (z - az) * vz) / length2))
    return math.hypot(x - (ax + vx * t), z - (az + vz * t))


def polyline_distance(x, z, points):
    return min(segment_distance(x, z, points[i], points[i + 1]) for i in range(len(points) - 1))
